/*
 * Drives the AdColony adapter against the simulated network and checks what it holds, requests and
 * logs. Most tests start the adapter, which subscribes and configures, then step frames until the
 * delayed answer arrives. Results are read from the adapter's static state and from captured log
 * lines, so an interstitial can be followed through request, show, close and reload without
 * keeping the component. A capture counts only lines written after it was created, so its place in
 * a test decides which requests are counted.
 */
#include <memory>
#include <string>

#include "DialogueAdapterFixture.h"
#include "ads/AdColonyAdHandler.h"
#include "frame/Constants.h"
#include "platform/adsdk/AdColony.h"
#include "platform/adsdk/AdOverlay.h"

using engine::GameObject;
using engine::adsdk::AdSandbox;
using zunk::AdColonyAdHandler;
using zunk::Constants;

namespace {

class AdapterAdColonyTest : public adstest::AdsComponentTest {
protected:
    void SetUp() override {
        AdsComponentTest::SetUp();
        // The half-second delay separates a request from its answer, so a test can look at the
        // adapter in between. With an immediate answer, the "not ready yet" checks would fail.
        AdSandbox::SetLoadDelay("adcolony", 0.5);
    }
    // The adapter's component starting in a scene: subscribe, then configure.
    AdColonyAdHandler* StartAdapter() {
        auto* adapter = GameObject::Create("AdColony")->AddComponent<AdColonyAdHandler>();
        // The component starts in the next frame; without this step nothing would be configured
        // when the caller goes on.
        rt->Step();
        return adapter;
    }
    // Null when no object of that name exists, which is how a test tells that no interstitial was
    // put up.
    static engine::adsdk::AdOverlay* Overlay() {
        GameObject* go = GameObject::Find("AdColonyInterstitialAd");
        return go ? go->GetComponent<engine::adsdk::AdOverlay>() : nullptr;
    }
};

TEST_F(AdapterAdColonyTest, ConfigurationLoadsOneInterstitialForTheInterstitialZone) {
    engine::LogCapture log;
    StartAdapter();
    EXPECT_TRUE(log.Contains("**** Configure ADC SDK ****"));
    EXPECT_EQ(engine::adsdk::AdColony::appId(), Constants::AppID);
    EXPECT_FALSE(AdColonyAdHandler::HasPreloadedInter()) << "the request has not been answered yet";

    ASSERT_TRUE(RunUntil([] { return AdColonyAdHandler::HasPreloadedInter(); }));
    EXPECT_EQ(AdColonyAdHandler::Ad->zoneId(), Constants::InterstitialZoneID);
    // One configuration leads to one request and one answer. The capture was opened before the
    // adapter started, so an extra subscription or request would show up in these counts.
    EXPECT_EQ(log.Count("AdColony.Ads.OnConfigurationCompleted called"), 1);
    EXPECT_EQ(log.Count("**** Request Ad  Interstetial Zone****"), 1);
    EXPECT_EQ(log.Count("AdColony.Ads.OnRequestInterstitial called"), 1);
}

// The component and the controller's network start both initialise and configure; each event
// must still be handled once per occurrence, or every close would request twice.
TEST_F(AdapterAdColonyTest, SecondInitialisationDoesNotDoubleTheHandlers) {
    engine::LogCapture log;
    StartAdapter();
    AdColonyAdHandler::InitializeAdColony();
    AdColonyAdHandler::ConfigureAds();
    // Outlasts the load delay, so late duplicate lines would also be in the log before the
    // counting.
    rt->RunFor(1.0);
    // The component configures once and the direct call once: 2 configurations x 1 handler = 2
    // lines. Two handlers hearing both would give 4.
    EXPECT_EQ(log.Count("AdColony.Ads.OnConfigurationCompleted called"), 2)
        << "two configurations, one handler";
    EXPECT_EQ(log.Count("**** Request Ad  Interstetial Zone****"), 2);
}

TEST_F(AdapterAdColonyTest, ShownAdIsNotReadyUntilTheCloseLoadsTheNext) {
    StartAdapter();
    ASSERT_TRUE(RunUntil([] { return AdColonyAdHandler::HasPreloadedInter(); }));
    // The id tells the next ad from this one: both come from the same zone and sit in the same
    // static Ad, so neither the zone nor a null check could.
    const long long first = AdColonyAdHandler::Ad->id();

    // Opened after the first load, so the request count further down holds just the one made by
    // the close.
    engine::LogCapture log;
    AdColonyAdHandler::PlayAd();
    EXPECT_TRUE(log.Contains("AdColony APP ID" + Constants::AppID));
    EXPECT_TRUE(log.Contains(Constants::InterstitialZoneID));
    ASSERT_NE(Overlay(), nullptr);
    // The overlay is there as soon as PlayAd returns, but the opened notification is looked for a
    // frame later.
    rt->Step();
    EXPECT_TRUE(log.Contains("AdColony.Ads.OnOpened called"));
    ASSERT_TRUE(AdColonyAdHandler::Ad) << "showing does not clear the interstitial";
    EXPECT_EQ(AdColonyAdHandler::Ad->id(), first);
    EXPECT_FALSE(AdColonyAdHandler::HasPreloadedInter()) << "but a shown one cannot be shown again";

    Overlay()->Close();
    ASSERT_TRUE(RunUntil([&] { return log.Contains("AdColony.Ads.OnClosed called, expired: false"); }));
    EXPECT_EQ(log.Count("**** Request Ad  Interstetial Zone****"), 1) << "the close requests the next one";
    // The close only sends the request. Ad goes on holding the shown interstitial until the answer
    // replaces it, so the wait is for a changed id.
    ASSERT_TRUE(RunUntil([&] { return AdColonyAdHandler::Ad->id() != first; }));
    EXPECT_FALSE(AdColonyAdHandler::Ad->Shown());
    EXPECT_TRUE(AdColonyAdHandler::HasPreloadedInter());
}

// The reload after a close fails: the shown interstitial is all the adapter holds, and it must
// not pass for a ready one.
TEST_F(AdapterAdColonyTest, FailedReloadAfterAShowLeavesNothingReady) {
    StartAdapter();
    ASSERT_TRUE(RunUntil([] { return AdColonyAdHandler::HasPreloadedInter(); }));
    AdColonyAdHandler::PlayAd();
    rt->Step();
    // Fill goes off only once the ad is on screen, so the reload alone is refused. Turned off
    // earlier, it would make the waiting ad expire before it could be shown.
    AdSandbox::SetFill("adcolony", false);
    engine::LogCapture log;
    Overlay()->Close();
    ASSERT_TRUE(
        RunUntil([&] { return log.Contains("AdColony.Ads.OnRequestInterstitialFailedWithZone called"); }));
    EXPECT_FALSE(AdColonyAdHandler::HasPreloadedInter());

    // Playing now asks for a new one instead of showing the used one again.
    AdColonyAdHandler::PlayAd();
    // The capture was opened before the close, so the count is the close's reload plus PlayAd's
    // own request: 1 + 1 = 2.
    EXPECT_EQ(log.Count("**** Request Ad  Interstetial Zone****"), 2);
    EXPECT_FALSE(log.Contains("AdColony: ShowAd with an interstitial that was already shown"));
}

TEST_F(AdapterAdColonyTest, EmptyNetworkLeavesNoInterstitialAndPlayRequestsAgain) {
    AdSandbox::SetFill("adcolony", false);
    engine::LogCapture log;
    StartAdapter();
    // The awaited line ends with the zone, so the wait also proves which zone was refused.
    ASSERT_TRUE(RunUntil([&] {
        return log.Contains("AdColony.Ads.OnRequestInterstitialFailedWithZone called, zone: " +
                            Constants::InterstitialZoneID);
    }));
    EXPECT_FALSE(AdColonyAdHandler::HasPreloadedInter());

    AdColonyAdHandler::PlayAd();
    // Configuration made the first request and PlayAd the second. No overlay and no app id line
    // mean that PlayAd asked for an ad and did not try to show one.
    EXPECT_EQ(log.Count("**** Request Ad  Interstetial Zone****"), 2);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_FALSE(log.Contains("AdColony APP ID"));

    // No frame passes between PlayAd and this line, so its request can still be filled without
    // another call.
    AdSandbox::SetFill("adcolony", true);
    ASSERT_TRUE(RunUntil([] { return AdColonyAdHandler::HasPreloadedInter(); }))
        << "the request made by PlayAd fills once the network does";
}

TEST_F(AdapterAdColonyTest, WithdrawnInterstitialExpiresAndIsDropped) {
    StartAdapter();
    ASSERT_TRUE(RunUntil([] { return AdColonyAdHandler::HasPreloadedInter(); }));
    engine::LogCapture log;
    AdSandbox::SetFill("adcolony", false);
    // No adapter method that acts is called here; the drop has to come from the network's expiry
    // notification.
    ASSERT_TRUE(RunUntil([] { return !AdColonyAdHandler::HasPreloadedInter(); }));
    EXPECT_TRUE(log.Contains("AdColony.Ads.OnExpiring called"));
}

TEST_F(AdapterAdColonyTest, CurrencyZoneRequestLoadsToo) {
    StartAdapter();
    ASSERT_TRUE(RunUntil([] { return AdColonyAdHandler::HasPreloadedInter(); }));
    engine::LogCapture log;
    AdColonyAdHandler::RequestAdCurrency();
    EXPECT_TRUE(log.Contains("**** Request Ad ****"));
    // Both zones load into the same Ad, so the currency ad replaces the interstitial. Waiting on
    // HasPreloadedInter would pass at once on the old ad, hence the check on the zone.
    ASSERT_TRUE(RunUntil([] { return AdColonyAdHandler::Ad->zoneId() == Constants::CurrencyZoneID; }));
}

TEST_F(AdapterAdColonyTest, BannerIsRequestedOnFirstShowThenShownAndHidden) {
    AdColonyAdHandler::ShowBanner();  // not configured yet: nothing to ask
    // Longer than the load delay, so a request wrongly sent before configuration would have had
    // time to fill.
    rt->RunFor(1.0);
    EXPECT_FALSE(AdColonyAdHandler::HasBanner());

    StartAdapter();
    AdColonyAdHandler::ShowBanner();
    // The first ShowBanner finds no banner and requests one, which becomes visible after loading
    // with no second call.
    ASSERT_TRUE(RunUntil([] { return AdColonyAdHandler::HasBanner(); }));
    EXPECT_EQ(AdColonyAdHandler::adView->zoneId(), Constants::BannerZoneID);
    rt->Step();
    EXPECT_TRUE(AdColonyAdHandler::adView->IsVisible());
    AdColonyAdHandler::HideBanner();
    rt->Step();
    EXPECT_FALSE(AdColonyAdHandler::adView->IsVisible());
    // Hiding keeps the banner, so showing it again takes one frame and no new load.
    AdColonyAdHandler::ShowBanner();
    rt->Step();
    EXPECT_TRUE(AdColonyAdHandler::adView->IsVisible());
}

TEST_F(AdapterAdColonyTest, BannerFailureIsLogged) {
    AdSandbox::SetFill("adcolony", false);
    StartAdapter();
    engine::LogCapture log;
    AdColonyAdHandler::ShowBanner();
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Banner ad failed to load"); }));
    EXPECT_FALSE(AdColonyAdHandler::HasBanner());
    AdColonyAdHandler::HideBanner();  // nothing to hide is fine
}

TEST_F(AdapterAdColonyTest, ObjectBoundTwinsAnswerByNameAndLog) {
    AdColonyAdHandler* adapter = StartAdapter();
    engine::LogCapture log;
    engine::MethodResult result = engine::CallMethod(*adapter, "HasPreloadedInterNonStatic");
    ASSERT_TRUE(result.ok);
    // CallMethod hands the result back as text, so it is compared with a string. It is "false"
    // here because the load delay has not passed; the same call after the wait gives "true".
    EXPECT_EQ(result.value, "false");
    EXPECT_TRUE(log.Contains("Has Preloaded Interfalse"));
    ASSERT_TRUE(RunUntil([] { return AdColonyAdHandler::HasPreloadedInter(); }));
    EXPECT_EQ(engine::CallMethod(*adapter, "HasPreloadedInterNonStatic").value, "true");
    EXPECT_EQ(engine::CallMethod(*adapter, "HasBannerNonStatic").value, "false");
    EXPECT_TRUE(log.Contains("Has Banner false"));
    ASSERT_TRUE(engine::CallMethod(*adapter, "PlayAdNonStatic").ok);
    EXPECT_NE(Overlay(), nullptr);
    const engine::FieldInfo* field = AdColonyAdHandler::StaticType().FindField("Ad");
    ASSERT_NE(field, nullptr);
    // Ad is a static field, so it is read without an object.
    EXPECT_EQ(field->get(nullptr), "AdColonyInterstitial(" + Constants::InterstitialZoneID + ")");
}

TEST_F(AdapterAdColonyTest, ClassResetDropsTheAdAndTheSubscription) {
    StartAdapter();
    ASSERT_TRUE(RunUntil([] { return AdColonyAdHandler::HasPreloadedInter(); }));
    AdColonyAdHandler::ResetClassState();
    EXPECT_FALSE(AdColonyAdHandler::HasPreloadedInter());
    // The SDK is still configured, but nothing of ours listens any more.
    engine::LogCapture log;
    // Sent straight to the SDK, past the adapter, so that an answer is produced while the adapter
    // has no subscription left.
    engine::adsdk::AdColony::RequestInterstitialAd(Constants::InterstitialZoneID);
    // The answer needs time to arrive; without this run the checks below would pass merely because
    // nothing had come back yet.
    rt->RunFor(1.0);
    EXPECT_FALSE(AdColonyAdHandler::HasPreloadedInter());
    EXPECT_FALSE(log.Contains("AdColony.Ads.OnRequestInterstitial called"));
}

}  // namespace
