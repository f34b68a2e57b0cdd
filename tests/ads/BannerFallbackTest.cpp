// The banner: AppLovin's, with AdMob's taking over when AppLovin fails and the reverse.
#include <string>
#include <vector>

#include "AdInitializerTestFixture.h"
#include "platform/adsdk/AdMobBanner.h"
#include "platform/adsdk/AppLovin.h"
#include "platform/core/GameObject.h"

namespace {

using adinit::Settings;
using engine::adsdk::AdSandbox;
using engine::adsdk::AppLovin;
using zunk::AdInitializer;

class BannerFallbackTest : public adinit::AdControllerTest {
protected:
    // Starts the networks and lets both banners answer their first load.
    void StartAndLoad() {
        StartController(Settings(0, ""));
        ASSERT_TRUE(AdInitializer::bannerView);
        RunFor(2.0);
    }
    static bool AdMobBannerVisible() {
        return AdInitializer::bannerView && AdInitializer::bannerView->IsVisible();
    }
};

TEST_F(BannerFallbackTest, AppLovinBannerShowsAndAdMobWaitsHidden) {
    StartAndLoad();
    EXPECT_TRUE(AppLovin::IsBannerVisible());
    EXPECT_FALSE(AdMobBannerVisible());
    EXPECT_TRUE(AdInitializer::bannerView->IsLoaded());
    EXPECT_EQ(AdInitializer::bannerView->size(), engine::adsdk::AdSize::SmartBanner);
    EXPECT_EQ(AdInitializer::bannerView->position(), engine::adsdk::AdPosition::Top);
    EXPECT_NE(engine::GameObject::Find("AppLovinBanner"), nullptr);

    // Gameplay hides both; a menu asks AppLovin only.
    AdInitializer::StartGamePlay();
    EXPECT_FALSE(AppLovin::IsBannerVisible());
    EXPECT_FALSE(AdMobBannerVisible());
    AdInitializer::ShowBannerView();
    EXPECT_TRUE(AppLovin::IsBannerVisible());
    EXPECT_FALSE(AdMobBannerVisible());
    EXPECT_EQ(Count("Exception Hiding Banner"), 0);
}

TEST_F(BannerFallbackTest, AppLovinFailureShowsTheAdMobBanner) {
    AdSandbox::SetFill("applovin", false);
    StartAndLoad();
    EXPECT_GE(CountLines("******Applovin Log Event******"), 1);
    EXPECT_EQ(CountLines("LOADBANNERFAILED"), 1);
    EXPECT_EQ(CountLines("Applovin Banner Failed Trying To Show Admob Banner"), 1);
    EXPECT_FALSE(AppLovin::IsBannerVisible());
    EXPECT_TRUE(AdMobBannerVisible());
}

TEST_F(BannerFallbackTest, AdMobFailureShowsTheAppLovinBannerAndHidesAdMob) {
    AdSandbox::SetFill("admob", false);
    StartAndLoad();
    EXPECT_EQ(CountLines("Admob Banner did Failed To Load.... Trying To Show Apploving Banner Ads"), 1);
    EXPECT_TRUE(AppLovin::IsBannerVisible());
    EXPECT_FALSE(AdMobBannerVisible());
}

// AppLovin's load answers after gameplay has hidden the banners: AdMob's shows during gameplay.
TEST_F(BannerFallbackTest, AppLovinFailureDuringGameplayShowsAdMob) {
    AdSandbox::SetFill("applovin", false);
    StartController(Settings(0, ""));
    AdInitializer::StartGamePlay();
    ASSERT_FALSE(AdMobBannerVisible());
    RunFor(2.0);
    EXPECT_EQ(CountLines("Applovin Banner Failed Trying To Show Admob Banner"), 1);
    EXPECT_TRUE(AdMobBannerVisible());
}

TEST_F(BannerFallbackTest, BothFailingEndsWithNoBanner) {
    AdSandbox::SetFill("applovin", false);
    AdSandbox::SetFill("admob", false);
    StartAndLoad();
    RunFor(5.0);
    EXPECT_FALSE(AppLovin::IsBannerVisible());
    EXPECT_FALSE(AdMobBannerVisible());
    // Each network handed over once; the hand-overs do not go back and forth.
    EXPECT_LE(CountLines("Applovin Banner Failed Trying To Show Admob Banner"), 2);
    EXPECT_EQ(CountLines("Admob Banner did Failed To Load.... Trying To Show Apploving Banner Ads"), 1);
}

// Before network start there is no AdMob banner: the calls are caught and logged.
TEST_F(BannerFallbackTest, BannerCallsBeforeNetworkStartAreLogged) {
    const std::vector<std::pair<const char*, void (*)()>> calls = {
        {"HideBannerView", &AdInitializer::HideBannerView},
        {"ApplovinBannerFailed", &AdInitializer::ApplovinBannerFailed},
        {"StartGamePlay", &AdInitializer::StartGamePlay},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        log->Clear();
        call();
        EXPECT_EQ(CountLines("Exception Hiding Banner"), 1);
    }
    AdInitializer::ShowBannerView();
    AdInitializer::OnBannerFailedToLoad();
    EXPECT_FALSE(AppLovin::IsBannerVisible());
}

TEST_F(BannerFallbackTest, AppLovinMessagesReachTheControllerObject) {
    StartAndLoad();
    log->Clear();
    // As AppLovin delivers them: a message to the registered object.
    engine::GameObject::Find(AppLovin::listenerName())
        ->SendMessage("onAppLovinEventReceived", "HIDDENBANNER");
    EXPECT_EQ(CountLines("******Applovin Log Event******"), 1);
    EXPECT_EQ(CountLines("HIDDENBANNER"), 1);
    EXPECT_EQ(Count("Applovin Banner Failed"), 0);
}

}  // namespace
