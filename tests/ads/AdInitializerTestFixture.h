#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ads/AdInitializer.h"
#include "ads/AdvertisementHandler.h"
#include "ads/IconAdHandler.h"
#include "ads/support/AdSettingsServer.h"
#include "ads/support/AdSettingsTestBase.h"
#include "platform/adsdk/AdSandbox.h"
#include "platform/core/Time.h"
#include "platform/services/Application.h"
#include "platform/services/Math.h"
#include "platform/services/Resources.h"

namespace adinit {

using adtest::kBrandPath;
using adtest::kPackagePath;

// The brand file the test server serves: links of the fixture's brand ("ZUNK Games").
inline std::string BrandFile() {
    return R"(<ApplicationBrands><Brands><Brand Name="ZUNK Games">)"
           R"(<MoreAppURL_Android Value="https://more.example.test/zunk" />)"
           R"(<MoreAppsURL_iOS Value="https://ios.example.test/zunk" />)"
           R"(<FB_URL Value="https://fb.example.test/zunk" />)"
           R"(<Twitter_URL Value="https://twitter.example.test/zunk" />)"
           R"(<GPlus_URL Value="https://community.example.test/zunk" />)"
           R"(<AppLovinAppID Value="applovin-sandbox-key-zunk" />)"
           R"(</Brand></Brands></ApplicationBrands>)";
}

// One event of a settings document: its name, skip count and entries (network, percentage).
inline std::string Event(const std::string& name, int skip,
                         const std::vector<std::pair<std::string, int>>& entries) {
    std::string text =
        "<Advertisement Name=\"" + name + "\" ><SkipCount>" + std::to_string(skip) + "</SkipCount>";
    for (const auto& [type, percentage] : entries)
        text += "<AdvertisementType Name=\"" + type + "\" ><Percentage>" + std::to_string(percentage) +
                "</Percentage></AdvertisementType>";
    return text + "</Advertisement>";
}

inline std::string FailureOrder(const std::vector<std::string>& types) {
    std::string text = "<FailureStack>";
    for (const auto& type : types) text += "<AdvertisementType Name=\"" + type + "\" />";
    return text + "</FailureStack>";
}

// A settings document of the fixture's brand with the delay between ads and the given elements.
inline std::string Settings(float adShowDelay, const std::string& body) {
    return adtest::Doc("<ApplicationBrandName Value=\"ZUNK Games\" /><AdShowDelay Value=\"" +
                       engine::FormatFloat(adShowDelay) + "\" />" + body);
}

// The ad-settings fixture with the ad controller on its host object (named "AdInitializer", as in
// the game), a test server, and every simulated network at its defaults.
class AdControllerTest : public adtest::AdSettingsTest {
protected:
    // The server answers the package's document with `settings`, and the brand file.
    void Serve(const std::string& settings) {
        server.Put(kPackagePath, settings);
        server.Put(kBrandPath, BrandFile());
        UseServer(server);
    }

    // The controller with the icon-ad overlay; it starts in the next frame.
    zunk::AdInitializer* AddController() {
        auto* controller = host->AddComponent<zunk::AdInitializer>();
        controller->IconAdGO = zunk::IconAdHandler::OverlayTemplate();
        return controller;
    }

    // Serves `settings`, adds the controller and runs until the networks are initialised.
    zunk::AdInitializer* StartController(const std::string& settings) {
        Serve(settings);
        zunk::AdInitializer* controller = AddController();
        EXPECT_GE(RunUntil([] { return zunk::AdInitializer::initialized; }), 0)
            << "the networks never started";
        return controller;
    }

    // Frames, without waiting on the wall clock, until the scaled game time reaches `seconds`.
    void RunToGameTime(double seconds) {
        while (engine::Time::timeAsDouble() < seconds - 1e-9) rt->Step();
    }
    void RunFor(double seconds) { rt->RunFor(seconds); }

    // Settings from a local copy, with neither controller nor server read.
    zunk::AdvertisementHandler* LoadLocalSettings(const std::string& settings) {
        WriteLocalCopy(settings);
        zunk::AdvertisementHandler* handler = zunk::AdvertisementHandler::GetInstance();
        EXPECT_NE(handler, nullptr);
        return handler;
    }

    int Count(const std::string& fragment) const { return log->Count(fragment); }
    // Lines that are exactly `text`.
    int CountLines(const std::string& text) const {
        int n = 0;
        for (const auto& line : log->Lines()) n += line.text == text ? 1 : 0;
        return n;
    }
    bool Logged(const std::string& fragment) const { return log->Contains(fragment); }

    adtest::AdSettingsServer server;
};

}  // namespace adinit
