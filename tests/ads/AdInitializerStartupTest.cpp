// The controller's start-up chain: local settings, the server reads, ids and network start.
#include <algorithm>
#include <string>
#include <vector>

#include "AdInitializerTestFixture.h"
#include "ads/AdInitializerJS.h"
#include "ads/PublisherConfig.h"
#include "frame/Constants.h"
#include "frame/ZUNKSettings.h"
#include "game/scenes/SceneBuilders.h"
#include "platform/adsdk/AdColony.h"
#include "platform/adsdk/AdMobBanner.h"
#include "platform/adsdk/AdMobInterstitial.h"
#include "platform/adsdk/AppLovin.h"
#include "platform/adsdk/MobileAds.h"
#include "platform/adsdk/UnityAds.h"
#include "platform/adsdk/Vungle.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/QualitySettings.h"

namespace {

using adinit::Event;
using adinit::Settings;
using adtest::kBrandPath;
using adtest::kPackagePath;
using zunk::AdInitializer;

const char* kIds = R"(<AdvertisementIDs>
  <AdvertisementID Name="UnityAd"><AdvertisementIDName Name="UnityAds"><Value>1486550</Value></AdvertisementIDName></AdvertisementID>
  <AdvertisementID Name="Admob">
    <AdvertisementIDName Name="AdmobAdUnitBannerID"><Value>ca-app-pub-0000000000000001/0000000001</Value></AdvertisementIDName>
    <AdvertisementIDName Name="AdmobAdUnitInterstetialID"><Value>ca-app-pub-0000000000000001/0000000002</Value></AdvertisementIDName>
  </AdvertisementID>
  <AdvertisementID Name="AdColony">
    <AdvertisementIDName Name="AdColonyAppID"><Value>app0a1b2c3d4e5f60718</Value></AdvertisementIDName>
    <AdvertisementIDName Name="AdColonyAppZoneID"><Value>vz0a1b2c3d4e5f607182</Value></AdvertisementIDName>
  </AdvertisementID>
  <AdvertisementID Name="Vungle">
    <AdvertisementIDName Name="VungleAppIDs"><Value>vungle-app-0001</Value></AdvertisementIDName>
    <AdvertisementIDName Name="VunglePlacementReferenceID"><Value>VUNGLE-PLACEMENT-1</Value></AdvertisementIDName>
  </AdvertisementID>
  <AdvertisementID Name="Flurry"><AdvertisementIDName Name="FlurryAPI"><Value>FLURRYSANDBOXKEY0001</Value></AdvertisementIDName></AdvertisementID>
</AdvertisementIDs>
<PrivacyDialogue><Text>Ads keep the game free.</Text><PrivacyURL>https://privacy.example.test/zunk</PrivacyURL></PrivacyDialogue>)";

class AdStartupTest : public adinit::AdControllerTest {
protected:
    // Index of the first line that is exactly `text`; -1 when there is none.
    int LineIndex(const std::string& text) const {
        const auto& lines = log->Lines();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text == text) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(AdStartupTest, FullStartCopiesTheIdsAndStartsEveryNetwork) {
    zunk::AdInitializer* controller =
        StartController(Settings(12.5f, Event("GameComplete", 0, {{"Admob", 100}}) + kIds));

    // The brand read ended before the networks started.
    EXPECT_LT(LineIndex("Will Initialize ads now"), LineIndex("All Ad Ids Are Initialized"));
    EXPECT_LT(LineIndex("All Ad Ids Are Initialized"), LineIndex("All Ads Are Loaded"));
    EXPECT_EQ(server.RequestCount(kBrandPath), 1);
    EXPECT_EQ(AdInitializer::intance.get(), controller);

    // Ids, from the server's document.
    EXPECT_FLOAT_EQ(AdInitializer::AD_SHOW_DELAY, 12.5f);
    EXPECT_EQ(controller->adUnitId, "ca-app-pub-0000000000000001/0000000001");
    EXPECT_EQ(controller->adUnitIdIntestetial, "ca-app-pub-0000000000000001/0000000002");
    EXPECT_EQ(controller->UNITY_ADS, "1486550");
    EXPECT_EQ(controller->FLURRY_API_ANDROID, "FLURRYSANDBOXKEY0001");
    EXPECT_EQ(zunk::Constants::AppID, "app0a1b2c3d4e5f60718");
    EXPECT_EQ(zunk::Constants::InterstitialZoneID, "vz0a1b2c3d4e5f607182");
    EXPECT_EQ(CountLines("InterstitialZoneID ID vz0a1b2c3d4e5f607182"), 1);

    // The selected brand is the settings record's own, filled from the brand file.
    ASSERT_EQ(AdInitializer::SelectedBrand, &zunk::ZUNKSettings::getBrand());
    EXPECT_EQ(AdInitializer::SelectedBrand->FB_URL, "https://fb.example.test/zunk");

    // Every network was started with them.
    EXPECT_TRUE(engine::adsdk::AppLovin::IsInitialized());
    EXPECT_EQ(engine::adsdk::AppLovin::listenerName(), "AdInitializer");
    EXPECT_TRUE(engine::adsdk::UnityAds::isInitialized());
    EXPECT_EQ(engine::adsdk::UnityAds::gameId(), "1486550");
    EXPECT_TRUE(engine::adsdk::AdColony::IsConfigured());
    EXPECT_EQ(engine::adsdk::AdColony::appId(), "app0a1b2c3d4e5f60718");
    EXPECT_TRUE(engine::adsdk::Vungle::IsInitialized());
    EXPECT_EQ(engine::adsdk::Vungle::appId(), "vungle-app-0001");
    EXPECT_TRUE(engine::adsdk::MobileAds::IsInitialized());
    ASSERT_TRUE(AdInitializer::interstitial);
    EXPECT_EQ(AdInitializer::interstitial->adUnitId(), "ca-app-pub-0000000000000001/0000000002");
    ASSERT_TRUE(AdInitializer::bannerView);
    EXPECT_EQ(AdInitializer::bannerView->adUnitId(), "ca-app-pub-0000000000000001/0000000001");

    // The dialogue decision ran during network start; the marker waits for a menu to show it.
    EXPECT_TRUE(AdInitializer::WillShowPrivacyDialogue);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("PrivacyPolicy"));

    // The frame settings and the level count.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TotalLevels"), 10);
    EXPECT_EQ(engine::QualitySettings::vSyncCount(), 0);
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);

    // The AdMob interstitial loads and is ready for the first event.
    RunFor(2.0);
    EXPECT_TRUE(AdInitializer::interstitial->IsLoaded());
    EXPECT_EQ(CountLines("Inter did Loaded...."), 1);
}

// Without any server the reads fail, AdFileDidLoaded still follows the failed default request,
// and the networks start on the local settings.
TEST_F(AdStartupTest, NoServerAtAllStillStartsTheNetworksOnTheLocalSettings) {
    std::string closedPort;
    {
        adtest::AdSettingsServer gone;
        closedPort = gone.BaseURL();
    }
    zunk::PublisherConfig::SetServerOverride(closedPort);
    zunk::PublisherConfig::SetTimeouts(1.0, 1.0);
    AddController();
    rt->Step();  // the controller starts the reads
    ASSERT_GE(RunUntilReadsEnd(), 0);
    rt->Step();

    EXPECT_EQ(CountLines("Error Retrieving Server Ads File"), 1);
    EXPECT_EQ(CountLines("Error Reading Brand File Online"), 1);
    EXPECT_TRUE(AdInitializer::initialized);
    // No local or asset copy: the built-in text became the local copy, this run has no events.
    EXPECT_EQ(ReadLocalCopy(), zunk::AdvertisementHandler::GetFileXMLData());
    EXPECT_EQ(zunk::AdvertisementHandler::GetInstance()->AdEvents.size(), 0u);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TotalLevels"), 10);
}

// A document the server sends that does not load ends the read: no brand read, no networks.
TEST_F(AdStartupTest, ServerDocumentThatFailsToLoadLeavesTheNetworksUnstarted) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not well-formed", "<Root><Advertisement Name=\"GameComplete\">"},
        {"breaks a rule", adtest::Doc("<Advertisement><SkipCount>1</SkipCount></Advertisement>")},
    };
    for (const auto& [what, document] : cases) {
        SCOPED_TRACE(what);
        Restart();
        server.ClearFaults();
        const int brandReads = server.RequestCount(kBrandPath);
        Serve(document);
        AddController();
        rt->Step();
        ASSERT_EQ(rt->RunningCoroutineCount(), 1u);
        ASSERT_GE(RunUntilReadsEnd(), 0);
        RunFor(1.0);
        EXPECT_FALSE(AdInitializer::initialized);
        EXPECT_EQ(server.RequestCount(kBrandPath), brandReads);
        EXPECT_EQ(Count("Will Initialize ads now"), 0);
        EXPECT_NE(ReadLocalCopy(), document) << "a document that did not load is not kept";
    }
}

TEST_F(AdStartupTest, NetworksStartOnlyWhenTheBrandReadHasEnded) {
    server.SetFault(kBrandPath, adtest::Fault::Stall);
    Serve(Settings(0, ""));
    zunk::PublisherConfig::SetTimeouts(1.0, 0.2);  // the stalled read is waited out
    AddController();
    ASSERT_GE(RunUntil([&] { return server.RequestCount(kBrandPath) == 1; }), 0);
    EXPECT_FALSE(AdInitializer::initialized) << "the brand read is still waiting";
    EXPECT_EQ(Count("Will Initialize ads now"), 0);

    ASSERT_GE(RunUntilReadsEnd(), 0);  // the read times out
    EXPECT_EQ(CountLines("Error Reading Brand File Online"), 1);
    EXPECT_TRUE(AdInitializer::initialized);
}

// A local copy that breaks a rule (one the game has since made stricter, say) is passed over: the
// start goes on and the server's document replaces it, so it cannot switch ads off for good.
TEST_F(AdStartupTest, LocalSettingsThatBreakARuleDoNotStopTheStart) {
    WriteLocalCopy(adtest::Doc("<Advertisement Name=\"GameFail\"><SkipCount>-1</SkipCount></Advertisement>"));
    const std::string served = Settings(0, Event("GameComplete", 0, {{"Admob", 100}}));
    Serve(served);
    AddController();
    ASSERT_GE(RunUntil([] { return AdInitializer::initialized; }), 0);
    EXPECT_EQ(CountLines("Error Initializing Ads"), 0);
    EXPECT_EQ(server.RequestCount(kPackagePath), 1);
    EXPECT_EQ(ReadLocalCopy(), served);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TotalLevels"), 10);
}

TEST_F(AdStartupTest, LaterControllerOnlyTakesOverTheInstance) {
    StartController(Settings(0, ""));
    engine::GameObject* later = engine::GameObject::Create("LaterController");
    auto* second = later->AddComponent<AdInitializer>();
    RunFor(1.0);
    EXPECT_EQ(AdInitializer::intance.get(), second);
    EXPECT_EQ(server.RequestCount(kPackagePath), 1);
    EXPECT_EQ(CountLines("Will Initialize ads now"), 1);
}

TEST_F(AdStartupTest, ControllerStartedDuringTheReadsStartsNoSecondRead) {
    server.SetFault(kPackagePath, adtest::Fault::Stall);
    Serve(Settings(0, ""));
    zunk::PublisherConfig::SetTimeouts(1.0, 0.2);  // the stalled read is waited out
    AddController();
    ASSERT_GE(RunUntil([&] { return server.RequestCount(kPackagePath) == 1; }), 0);
    auto* second = engine::GameObject::Create("LaterController")->AddComponent<AdInitializer>();
    ASSERT_GE(RunUntil([] { return AdInitializer::initialized; }), 0);
    EXPECT_EQ(server.RequestCount(kPackagePath), 1);
    EXPECT_EQ(CountLines("Will Initialize ads now"), 1);
    // The brand read and network start ran on the newest controller.
    EXPECT_EQ(AdInitializer::intance.get(), second);
    EXPECT_EQ(engine::adsdk::AppLovin::listenerName(), "LaterController");
}

// The game's controller object outlives the first scene change, and so do its reads.
TEST_F(AdStartupTest, SceneChangeDoesNotCutOffTheReads) {
    engine::SceneManager::Register("adinit.First", [] { zunk::scenes::AddAdController(); });
    engine::SceneManager::Register("adinit.Second", [] { engine::GameObject::Create("SecondScene"); });
    Serve(Settings(0, ""));
    engine::SceneManager::LoadScene("adinit.First");
    rt->Step();
    ASSERT_TRUE(AdInitializer::intance);
    engine::SceneManager::LoadScene("adinit.Second");
    rt->Step();
    ASSERT_EQ(engine::SceneManager::GetActiveSceneName(), "adinit.Second");
    ASSERT_FALSE(AdInitializer::initialized) << "the reads must still be running at the scene change";

    ASSERT_GE(RunUntil([] { return AdInitializer::initialized; }), 0);
    engine::GameObject* controllerObject = engine::GameObject::Find("AdInitializer");
    ASSERT_NE(controllerObject, nullptr);
    auto* controller = controllerObject->GetComponent<AdInitializer>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(AdInitializer::intance.get(), controller);
    EXPECT_EQ(controller->IconAdGO.name(), zunk::IconAdHandler::kOverlayTemplateName);
    EXPECT_NE(controllerObject->GetComponent<zunk::AdInitializerJS>(), nullptr);
}

}  // namespace
