#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ads/AdvertisementHandler.h"
#include "ads/support/AdSettingsServer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/services/Log.h"

namespace adtest {

// Runs the handler's server reads: the ad controller's object plays this part in the game.
class AdSettingsCoroutineHost : public engine::Component {
    ENGINE_COMPONENT(AdSettingsCoroutineHost, engine::Component)
};

inline constexpr const char* kPackage = "com.zunkgames.zunkdrive";
inline constexpr const char* kBrand = "ZUNK Games";
inline constexpr const char* kPackagePath = "advertisement_settings/com.zunkgames.zunkdrive.xml";
inline constexpr const char* kDefaultPath = "advertisement_settings/Default_ZUNK Games.xml";
inline constexpr const char* kBrandPath = "advertisement_settings/ApplicationBrands.xml";

// A fresh persistent folder and a fresh application data folder (no asset copy unless a test
// writes one), class-wide state at process start, the package and brand above, and a runtime.
// Log lines are captured from the start of each boot.
class AdSettingsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A restart: class-wide state back to process start, preferences reopened from disk.
    void Restart();

    std::filesystem::path LocalCopyPath() const;
    std::filesystem::path AssetCopyPath() const;
    void WriteLocalCopy(const std::string& text);
    void WriteAssetCopy(const std::string& text);
    std::optional<std::string> ReadLocalCopy() const;

    // Short limits so a stalled server costs a second, not the production timeout.
    void UseServer(const AdSettingsServer& server);
    // Starts a server read on a host object, as the ad controller does.
    void StartSettingsRead(zunk::AdvertisementHandler& handler);
    void StartBrandRead(zunk::AdvertisementHandler& handler, const std::string& brand);
    // Steps frames (1/60 s each, a millisecond apart in wall time) until `done`; the number of
    // frames run, or -1 when `done` did not come within `wallSeconds`.
    int RunUntil(const std::function<bool()>& done, double wallSeconds = 10.0);
    // Until every coroutine of the runtime has ended.
    int RunUntilReadsEnd(double wallSeconds = 10.0);

    // Lines the handler logs just before handing over to the ad controller.
    static constexpr const char* kSettingsReadDone = "Ad settings read done";
    static constexpr const char* kBrandReadDone = "Brand read done";

    std::filesystem::path root;
    std::filesystem::path persistentDir;
    std::filesystem::path dataDir;
    std::unique_ptr<engine::Runtime> rt;
    std::unique_ptr<engine::LogCapture> log;
    engine::GameObject* host = nullptr;

private:
    void Boot();
    void Shutdown();
};

// A small document with the given body inside a root element.
std::string Doc(const std::string& body);

}  // namespace adtest
