// Banners of AdMob, AppLovin and AdColony: objects at their screen position, shown and hidden by
// the SDK calls, kept across scene changes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "AdSdkTestSupport.h"
#include "platform/adsdk/AdBanner.h"
#include "platform/adsdk/AdColony.h"
#include "platform/adsdk/AdMobBanner.h"
#include "platform/adsdk/AdSandbox.h"
#include "platform/adsdk/AppLovin.h"
#include "platform/adsdk/MobileAds.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace engine;
using namespace engine::adsdk;
using adsdktest::AppLovinReceiver;

namespace {

class BannerTest : public adsdktest::AdSdkTest {
protected:
    // Where the banner's strip sits: its anchors, and its rectangle on the 1280 x 720 canvas.
    static RectTransform* StripOf(const std::string& banner) {
        // Find sees active objects only, so a hidden banner gives null just as a missing one does.
        GameObject* strip = GameObject::Find(banner + "/Banner");
        return strip ? strip->GetComponent<RectTransform>() : nullptr;
    }
    // The receiver has no prefix, so the journal holds the bare event names. The listener is named
    // before any test asks for a banner, so the first load is already reported to it.
    void StartAppLovin() {
        GameObject::Create("AdsController")->AddComponent<AppLovinReceiver>();
        AppLovin::SetSdkKey("sandbox-sdk-key");
        AppLovin::InitializeSdk();
        AppLovin::SetUnityAdListener("AdsController");
    }
};

TEST_F(BannerTest, AnAdMobBannerAppearsAtItsEdgeOnceLoadedAndFollowsShowAndHide) {
    struct Case {
        AdSize size;
        AdPosition position;
        Rect expected;
    };
    // The rectangles are x, y, width and height with the origin at the bottom left. A 90 high
    // strip at the top starts at 720 - 90 = 630, a 50 high one at 670. A 320 wide strip is centred
    // at (1280 - 320) / 2 = 480, and a 728 wide one on the right starts at 1280 - 728 = 552. The
    // smart banner takes the full width.
    const Case cases[] = {
        {AdSize::SmartBanner, AdPosition::Top, Rect{0.0f, 630.0f, 1280.0f, 90.0f}},
        {AdSize::Banner, AdPosition::Bottom, Rect{480.0f, 0.0f, 320.0f, 50.0f}},
        {AdSize::Banner, AdPosition::TopLeft, Rect{0.0f, 670.0f, 320.0f, 50.0f}},
        {AdSize::Leaderboard, AdPosition::BottomRight, Rect{552.0f, 0.0f, 728.0f, 90.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FieldCodec<AdPosition>::ToText(c.position));
        // Resets the sandbox too, so the load delay has to be set again after it in each case.
        StartOver();
        AdSandbox::SetLoadDelay("admob", 0.5);
        MobileAds::Initialize();
        auto banner =
            std::make_shared<AdMobBanner>("ca-app-pub-3940256099942544/6300978111", c.size, c.position);
        banner->OnAdLoaded.AddListener([this] { journal.Add("loaded"); });
        banner->LoadAd();
        EXPECT_FALSE(banner->IsVisible());
        // The delay of 0.5 s is 30 frames: after 29 there is no banner object yet, and the 30th
        // both reports the load and shows the banner.
        Frames(29);
        EXPECT_EQ(Find("AdMobBanner"), nullptr);
        Frames(1);
        EXPECT_EQ(journal.Texts(), std::vector<std::string>{"loaded"});
        ASSERT_TRUE(banner->IsVisible());
        GameObject* go = Find("AdMobBanner");
        ASSERT_NE(go, nullptr);
        EXPECT_EQ(go->GetComponent<AdBanner>()->position, c.position);
        EXPECT_GE(go->GetComponent<Canvas>()->sortingOrder, AdBanner::kSortingOrder);
        EXPECT_EQ(StripOf("AdMobBanner")->GetCanvasRect(), c.expected);
        EXPECT_EQ(Find("AdMobBanner/Banner/Caption")->GetComponent<Text>()->text, "AdMob Banner");

        // Hiding and showing act at once, with no frame in between.
        banner->Hide();
        EXPECT_FALSE(banner->IsVisible());
        EXPECT_EQ(Find("AdMobBanner"), nullptr);
        banner->Show();
        EXPECT_NE(Find("AdMobBanner"), nullptr);
        banner.reset();  // dropping the handle removes the banner
        Frames(1);
        // The search includes inactive objects, so a banner that was only hidden and not removed
        // would fail here.
        EXPECT_EQ(GameObject::FindIncludingInactive("AdMobBanner"), nullptr);
    }
}

TEST_F(BannerTest, AnAdMobBannerHiddenBeforeItLoadsStaysHiddenAndAFailureIsReported) {
    AdSandbox::SetLoadDelay("admob", 0.0);
    MobileAds::Initialize();
    AdMobBanner banner("ca-app-pub-3940256099942544/6300978111", AdSize::SmartBanner, AdPosition::Top);
    banner.LoadAd();
    // The wish to hide is kept through the load: the ad arrives, but no banner appears until Show
    // is called. Show then needs no frame, since the ad is already there.
    banner.Hide();  // the controller hides it right after creating it
    Frames(2);
    EXPECT_TRUE(banner.IsLoaded());
    EXPECT_FALSE(banner.IsVisible());
    EXPECT_EQ(Find("AdMobBanner"), nullptr);
    banner.Show();
    EXPECT_TRUE(banner.IsVisible());

    // Fill is switched off for the whole network after the first banner has loaded, so only the
    // second banner's request goes unanswered by an ad.
    AdSandbox::SetFill("admob", false);
    AdMobBanner other("ca-app-pub-3940256099942544/0000000000", AdSize::Banner, AdPosition::Bottom);
    other.OnAdFailedToLoad.AddListener([this](const std::string& why) { journal.Add("failed: " + why); });
    other.LoadAd();
    Frames(1);
    EXPECT_EQ(journal.Texts(), std::vector<std::string>{"failed: No fill"});
    EXPECT_FALSE(other.IsVisible());
    // The first banner keeps the ad it has.
    EXPECT_TRUE(banner.IsVisible());
}

TEST_F(BannerTest, TheAppLovinBannerLoadsOnShowAtThePositionConstants) {
    StartAppLovin();
    // ShowAd is what starts the load, so a delay set after InitializeSdk still counts.
    AdSandbox::SetLoadDelay("applovin", 0.5);
    AppLovin::SetAdPosition(AppLovin::AD_POSITION_LEFT, AppLovin::AD_POSITION_TOP);  // -20000, -40000
    AppLovin::ShowAd();
    // The call itself reports nothing; the answer comes from a later frame.
    EXPECT_TRUE(journal.notes().empty());
    Frames(30);
    EXPECT_EQ(journal.Texts(), std::vector<std::string>{"LOADEDBANNER"});
    ASSERT_TRUE(AppLovin::IsBannerVisible());
    GameObject* go = Find("AppLovinBanner");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->GetComponent<AdBanner>()->position, AdPosition::TopLeft);
    EXPECT_EQ(StripOf("AppLovinBanner")->GetCanvasRect(), (Rect{0.0f, 670.0f, 320.0f, 50.0f}));

    AppLovin::HideAd();
    EXPECT_FALSE(AppLovin::IsBannerVisible());
    EXPECT_EQ(Find("AppLovinBanner"), nullptr);
    // Showing it again needs no new load; moving it moves the shown banner.
    AppLovin::ShowAd(AppLovin::AD_POSITION_CENTER, AppLovin::AD_POSITION_BOTTOM);
    EXPECT_EQ(Find("AppLovinBanner")->GetComponent<AdBanner>()->position, AdPosition::Bottom);
    EXPECT_EQ(StripOf("AppLovinBanner")->GetCanvasRect(), (Rect{480.0f, 0.0f, 320.0f, 50.0f}));
    // Sixty frames are twice the load delay, so a second load would have left another LOADEDBANNER
    // in the journal.
    Frames(60);
    EXPECT_EQ(journal.Texts(), std::vector<std::string>{"LOADEDBANNER"});

    log.Clear();
    // An x that matches no position constant is logged and taken as centred, so with the top y the
    // banner moves to Top.
    AppLovin::SetAdPosition(12.0f, AppLovin::AD_POSITION_TOP);
    EXPECT_EQ(Find("AppLovinBanner")->GetComponent<AdBanner>()->position, AdPosition::Top);
    EXPECT_TRUE(log.Contains("AppLovin: x position 12"));
}

TEST_F(BannerTest, AnAppLovinBannerWithoutFillReportsLoadBannerFailedAndTriesAgainOnTheNextShow) {
    StartAppLovin();
    AdSandbox::SetLoadDelay("applovin", 0.0);
    AdSandbox::SetFill("applovin", false);
    AppLovin::ShowAd(AppLovin::AD_POSITION_LEFT, AppLovin::AD_POSITION_TOP);
    // With no delay the failure comes early, and the rest of the 60 frames show that the load is
    // not repeated by itself: one note, not several.
    Frames(60);
    EXPECT_EQ(journal.Texts(), std::vector<std::string>{"LOADBANNERFAILED"});
    EXPECT_FALSE(AppLovin::IsBannerVisible());
    EXPECT_EQ(GameObject::FindIncludingInactive("AppLovinBanner"), nullptr);
    // Filling again is not enough on its own; the next ShowAd makes the new request.
    AdSandbox::SetFill("applovin", true);
    AppLovin::ShowAd();
    Frames(1);
    EXPECT_EQ(journal.Texts(), (std::vector<std::string>{"LOADBANNERFAILED", "LOADEDBANNER"}));
    EXPECT_TRUE(AppLovin::IsBannerVisible());
}

TEST_F(BannerTest, BannersStayAcrossSceneChangesAndAreRebuiltInANewRuntime) {
    // The check keeps a repeated run in the same process from registering the scene twice.
    if (!SceneManager::Exists("adsdk.Menu"))
        SceneManager::Register("adsdk.Menu", [] { GameObject::Create("Menu"); });
    StartAppLovin();
    AdSandbox::SetLoadDelay("applovin", 0.0);
    AppLovin::ShowAd(AppLovin::AD_POSITION_LEFT, AppLovin::AD_POSITION_TOP);
    Frames(1);
    ASSERT_NE(Find("AppLovinBanner"), nullptr);
    SceneManager::LoadScene("adsdk.Menu");
    Frames(1);
    EXPECT_NE(Find("Menu"), nullptr);
    // The banner was made under the old scene and is still found once the new scene's object is
    // there.
    EXPECT_NE(Find("AppLovinBanner"), nullptr);

    {
        // The app starting over in a new runtime, its banner still shown.
        Runtime next;
        // The new runtime starts without objects, while the SDK's static state still holds the
        // banner as shown. The first step builds the object again from that state.
        EXPECT_EQ(Find("AppLovinBanner"), nullptr);
        // Steps the second runtime directly, since Frames drives the fixture's own.
        // Journal::stepping is not raised here, so a notification in this step would fail
        // TearDown.
        next.Step();
        EXPECT_NE(Find("AppLovinBanner"), nullptr);
        EXPECT_TRUE(AppLovin::IsBannerVisible());
    }
}

TEST_F(BannerTest, AnAdColonyBannerViewShowsFromItsLoadAndHidesOnRequest) {
    std::shared_ptr<AdColonyAdView> view;
    AdColony::OnAdViewLoaded.AddListener([&](std::shared_ptr<AdColonyAdView> v) {
        view = v;
        journal.Add("view loaded");
    });
    AdColony::OnAdViewFailedToLoad.AddListener(
        [&](std::shared_ptr<AdColonyAdView>) { journal.Add("view failed"); });
    AdSandbox::SetLoadDelay("adcolony", 0.0);

    // The refusal is logged and also reported as a failed load in the next frame, not from the
    // call.
    AdColony::RequestAdView("vzBanner", AdSize::Banner, AdPosition::Bottom);  // not configured yet
    Frames(1);
    EXPECT_EQ(journal.Texts(), std::vector<std::string>{"view failed"});
    EXPECT_TRUE(log.Contains("AdColony: RequestAdView before Configure"));

    AdColony::Configure("app1", {}, {"vzInter"});
    // "vzBanner" is not among the zones given to Configure, and the view loads all the same.
    AdColony::RequestAdView("vzBanner", AdSize::Banner, AdPosition::Bottom);
    Frames(1);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->zoneId(), "vzBanner");
    EXPECT_TRUE(view->IsVisible());
    EXPECT_EQ(Find("AdColonyBanner")->GetComponent<AdBanner>()->position, AdPosition::Bottom);
    view->HideAdView();
    EXPECT_EQ(Find("AdColonyBanner"), nullptr);
    view->ShowAdView();
    EXPECT_NE(Find("AdColonyBanner"), nullptr);
    // Destroying is final: the handle is still held, but showing it again brings nothing back.
    view->DestroyAdView();
    view->ShowAdView();
    EXPECT_FALSE(view->IsVisible());
    EXPECT_EQ(Find("AdColonyBanner"), nullptr);
}

}  // namespace
