// The controller's outside links: brand pages, the store page, the privacy policy.
#include <fstream>
#include <string>
#include <vector>

#include "AdInitializerTestFixture.h"
#include "frame/ZUNKSettings.h"
#include "platform/services/Resources.h"

namespace {

using adinit::Settings;
using zunk::AdInitializer;

const char* kPrivacy =
    "<PrivacyDialogue><Text>Ads keep the game "
    "free.</Text><PrivacyURL>https://privacy.example.test/zunk</PrivacyURL>"
    "</PrivacyDialogue>";

class AdLinksTest : public adinit::AdControllerTest {
protected:
    // The link the operation handed to the platform and the platform opened.
    std::string Opened(void (*press)()) {
        const std::size_t before = engine::Application::OpenedUrls().size();
        press();
        const auto& urls = engine::Application::OpenedUrls();
        if (urls.size() != before + 1) return "(" + std::to_string(urls.size() - before) + " links opened)";
        return urls.back();
    }
};

TEST_F(AdLinksTest, ButtonsOpenTheBrandPagesAndThePrivacyPolicy) {
    StartController(Settings(0, kPrivacy));
    const std::vector<std::pair<void (*)(), std::string>> cases = {
        {&AdInitializer::MoreAppsButtonPress, "https://more.example.test/zunk"},
        {&AdInitializer::FBButtonClick, "https://fb.example.test/zunk"},
        {&AdInitializer::TwitterButtonClick, "https://twitter.example.test/zunk"},
        {&AdInitializer::GPlusButtonClick, "https://community.example.test/zunk"},
        {&AdInitializer::PrivacyPolicyButtonPress, "https://privacy.example.test/zunk"},
    };
    for (const auto& [press, url] : cases) {
        SCOPED_TRACE(url);
        EXPECT_EQ(Opened(press), url);
    }
    EXPECT_EQ(CountLines("Opening URL https://privacy.example.test/zunk"), 1);
}

TEST_F(AdLinksTest, RateOpensTheStorePageOfThePackage) {
    // Without a configured template: the platform store's usual page.
    EXPECT_EQ(Opened(&AdInitializer::RateUsButtonPress),
              "https://play.google.com/store/apps/details?id=com.zunkgames.zunkdrive");

    // A configured template names where the package goes.
    std::filesystem::create_directories(dataDir / "Resources");
    std::ofstream(dataDir / "Resources" / "PublisherLinks.json")
        << R"({"kind": "PublisherLinks", "StorePageTemplate": "https://store.example.test/app/{package}/reviews"})";
    engine::Resources::ClearCache();
    EXPECT_EQ(Opened(&AdInitializer::RateUsButtonPress),
              "https://store.example.test/app/com.zunkgames.zunkdrive/reviews");

    // A package that is not a plain identifier builds no link at all.
    zunk::ZUNKSettings::SetANDROID_PACKAGE("com.zunk games&x=1");
    EXPECT_EQ(Opened(&AdInitializer::RateUsButtonPress), "(0 links opened)");
}

// Links that were never loaded are still handed on; the platform refuses the empty ones.
TEST_F(AdLinksTest, EmptyLinksAreHandedOnAndRefusedByThePlatform) {
    const std::vector<void (*)()> presses = {
        &AdInitializer::MoreAppsButtonPress, &AdInitializer::FBButtonClick,
        &AdInitializer::TwitterButtonClick, &AdInitializer::GPlusButtonClick,
        &AdInitializer::PrivacyPolicyButtonPress};
    for (auto press : presses) EXPECT_EQ(Opened(press), "(0 links opened)");
    EXPECT_EQ(Count("OpenURL: refused ''"), static_cast<int>(presses.size()));
    EXPECT_EQ(CountLines("Opening URL "), 1);
}

TEST_F(AdLinksTest, AccessorsAndTheStoreSceneEvent) {
    EXPECT_EQ(AdInitializer::GetbundleIdentifier(), "com.zunkgames.zunkdrive");
    zunk::ZUNKSettings::SetBUNDLE_VERSION("1.4");
    zunk::ZUNKSettings::SetNAME("ZUNK Drive");
    EXPECT_EQ(AdInitializer::GetbundleVersion(), "1.4");
    EXPECT_EQ(AdInitializer::GetproductName(), "ZUNK Drive");
    AdInitializer::StoreSceneEntred();
    EXPECT_EQ(CountLines("Trying to Log Flurry Event Store Scene"), 1);
}

}  // namespace
