// The interstitial of every network, through the calls the ad controller makes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "AdSdkTestSupport.h"
#include "platform/adsdk/AdColony.h"
#include "platform/adsdk/AdMobInterstitial.h"
#include "platform/adsdk/AdOverlay.h"
#include "platform/adsdk/AdSandbox.h"
#include "platform/adsdk/AppLovin.h"
#include "platform/adsdk/MobileAds.h"
#include "platform/adsdk/UnityAds.h"
#include "platform/adsdk/Vungle.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"

using namespace engine;
using namespace engine::adsdk;
using adsdktest::AppLovinReceiver;
using adsdktest::Journal;

namespace {

// The handles a network's driver keeps between its calls.
struct Handles {
    // Made by the driver's start, before any ad has loaded, so ready can ask it from the first
    // frame on.
    std::shared_ptr<AdMobInterstitial> admob;
    // Null until a request is answered, because AdColony hands over the ad with its event; ready
    // checks for that.
    std::shared_ptr<AdColonyInterstitial> colonyAd;
};

// One network as the controller uses it: start it (initialise and ask for an ad), ask whether
// it is ready, show, ask for another ad. What it reports lands in the journal.
struct Driver {
    const char* label;
    // The key for the sandbox's delay, show time and fill, and the value the overlay carries in
    // its network field.
    const char* network;
    // Name of the overlay object; its caption and close button are looked up below it.
    const char* overlay;
    const char* caption;
    // Must run before the other calls. The listeners it adds keep references to the journal and
    // handles, so both have to outlive the frames that follow.
    std::function<void(Journal&, Handles&)> start;
    std::function<bool(Handles&)> ready;
    std::function<void(Journal&, Handles&)> show;
    std::function<void(Handles&)> request;  // self-loading networks need none
    const char* loadedNote;                 // "" when the network reports no load
    const char* failedNote;                 // "" when a load without fill is silent
    const char* closedNote;                 // left to run to its end
    const char* closedEarlyNote;            // closed by its button or its scene
};

// The table is built once and shared by all tests, so the drivers hold no state of their own:
// journal and handles are passed in with each call. AdMob has to stay first, because one test
// takes it by index.
const std::vector<Driver>& Drivers() {
    static const std::vector<Driver> drivers = {
        {"AdMob", "admob", "AdMobInterstitialAd", "AdMob Interstitial",
         [](Journal& j, Handles& h) {
             MobileAds::Initialize();
             h.admob = std::make_shared<AdMobInterstitial>("ca-app-pub-3940256099942544/1033173712");
             h.admob->OnAdLoaded.AddListener([&j] { j.Add("loaded"); });
             h.admob->OnAdFailedToLoad.AddListener([&j](const std::string& why) { j.Add("failed:" + why); });
             h.admob->OnAdOpening.AddListener([&j] { j.Add("opened"); });
             h.admob->OnAdClosed.AddListener([&j] { j.Add("closed"); });
             // Asked for last, after every listener is in place, so that no answer can be missed.
             h.admob->LoadAd(AdRequest{});
         },
         [](Handles& h) { return h.admob->IsLoaded(); }, [](Journal&, Handles& h) { h.admob->Show(); },
         [](Handles& h) { h.admob->LoadAd(); }, "loaded", "failed:No fill", "closed", "closed"},
        {"Unity Ads", "unityad", "UnityAdsVideoAd", "Unity Ads Video",
         [](Journal&, Handles&) { UnityAds::Initialize("1234567"); },
         [](Handles&) { return UnityAds::IsReady(); },
         [](Journal& j, Handles&) {
             // Unity Ads has no closing event here; the callback given to Show reports the end,
             // and its result tells a finished video from a skipped one.
             UnityAds::Show("", ShowOptions{[&j](ShowResult r) {
                                j.Add("result:" + FieldCodec<ShowResult>::ToText(r));
                            }});
         },
         nullptr, "", "", "result:Finished", "result:Skipped"},
        {"AppLovin", "applovin", "AppLovinInterstitialAd", "AppLovin Interstitial",
         [](Journal&, Handles&) {
             // Made anew on each start, since StartOver destroys the scene's objects.
             GameObject::Create("AdsController")->AddComponent<AppLovinReceiver>();
             AppLovin::SetSdkKey("sandbox-sdk-key");
             AppLovin::InitializeSdk();
             AppLovin::SetUnityAdListener("AdsController");
             AppLovin::PreloadInterstitial();
         },
         [](Handles&) { return AppLovin::HasPreloadedInterstitial(); },
         [](Journal&, Handles&) { AppLovin::ShowInterstitial(); },
         [](Handles&) { AppLovin::PreloadInterstitial(); }, "LOADEDINTER", "LOADINTERFAILED", "HIDDENINTER",
         "HIDDENINTER"},
        {"AdColony", "adcolony", "AdColonyInterstitialAd", "AdColony Interstitial",
         [](Journal& j, Handles& h) {
             // The ad is stored through a reference to the fixture's handles. Begin assigns to
             // that same object and does not replace it, so the reference stays good from case to
             // case.
             AdColony::OnRequestInterstitial.AddListener([&j, &h](std::shared_ptr<AdColonyInterstitial> ad) {
                 h.colonyAd = ad;
                 j.Add("loaded");
             });
             AdColony::OnRequestInterstitialFailedWithZone.AddListener(
                 [&j](const std::string& zone) { j.Add("failed:" + zone); });
             AdColony::OnOpened.AddListener([&j](std::shared_ptr<AdColonyInterstitial>) { j.Add("opened"); });
             AdColony::OnClosed.AddListener([&j](std::shared_ptr<AdColonyInterstitial>) { j.Add("closed"); });
             AdColony::Configure("app0123456789abcdef", {}, {"vz0123456789abcdef01"});
             // A later request for a new ad goes without these options, as the request entry below
             // shows.
             AdColony::RequestInterstitialAd("vz0123456789abcdef01", AdColonyAdOptions{true, true});
         },
         [](Handles& h) { return h.colonyAd && !h.colonyAd->Expired() && !h.colonyAd->Shown(); },
         [](Journal&, Handles& h) { AdColony::ShowAd(h.colonyAd); },
         [](Handles&) { AdColony::RequestInterstitialAd("vz0123456789abcdef01"); }, "loaded",
         "failed:vz0123456789abcdef01", "closed", "closed"},
        {"Vungle", "vungle", "VungleVideoAd", "Vungle Video",
         [](Journal& j, Handles&) {
             // The flag is part of the note, so an event saying the placement is not playable
             // cannot pass for a load.
             Vungle::AdPlayableEvent.AddListener([&j](const std::string& placement, bool playable) {
                 j.Add("playable:" + placement + ":" + (playable ? "true" : "false"));
             });
             Vungle::OnAdStartedEvent.AddListener([&j](const std::string& p) { j.Add("started:" + p); });
             Vungle::OnAdFinishedEvent.AddListener([&j](const std::string& p, AdFinishedEventArgs args) {
                 // Vungle sends one event for both endings; the completed flag is what separates
                 // closedNote from closedEarlyNote.
                 j.Add("finished:" + p + (args.IsCompletedView ? ":completed" : ":not completed"));
             });
             Vungle::Init("vungle-app-id", {"DEFAULT-1"});
         },
         [](Handles&) { return Vungle::IsAdvertAvailable("DEFAULT-1"); },
         [](Journal&, Handles&) { Vungle::PlayAd(Vungle::PlayOptions{}, "DEFAULT-1"); }, nullptr,
         "playable:DEFAULT-1:true", "", "finished:DEFAULT-1:completed", "finished:DEFAULT-1:not completed"},
    };
    return drivers;
}

// Each test runs all networks in a loop inside one fixture, so every round has to begin with Begin
// or BeginReady to be free of the round before.
class InterstitialTest : public adsdktest::AdSdkTest {
protected:
    Handles h;

    // The order matters: StartOver clears the sandbox, so delay and show time are set after it,
    // and they must be in place before start asks for the first ad.
    void Begin(const Driver& d, double loadDelay = 0.0, double showSeconds = 2.0) {
        StartOver();
        // Lets go of the last round's ads, so ready cannot answer from them.
        h = Handles{};
        AdSandbox::SetLoadDelay(d.network, loadDelay);
        AdSandbox::SetShowSeconds(d.network, showSeconds);
        d.start(journal, h);
    }
    void BeginReady(const Driver& d, double showSeconds = 2.0) {
        Begin(d, 0.0, showSeconds);
        // Without a delay the ad comes in the first frame, so ten are plenty; FramesUntil gives -1
        // when they run out, which fails the check.
        ASSERT_GT(FramesUntil([&] { return d.ready(h); }, 10), 0) << d.label << " never became ready";
        // Drops the notes of the loading, so the tests can count from the show on.
        journal.Clear();
    }
};

TEST_F(InterstitialTest, AnAdIsReadyExactlyWhenItsLoadDelayHasPassed) {
    for (const Driver& d : Drivers()) {
        for (double delay : {0.0, 0.5, 2.0}) {
            SCOPED_TRACE(std::string(d.label) + " delay " + std::to_string(delay));
            Begin(d, delay);
            // The cast cuts off decimals, so adding 0.5 rounds to the nearest frame: 0.5 s gives
            // 30.5 and so 30, 2 s gives 120. A delay of zero still takes one frame, as no answer
            // comes from the call itself.
            const int frames = delay == 0.0 ? 1 : static_cast<int>(delay * 60.0 + 0.5);
            // Nothing is answered from the call itself.
            EXPECT_FALSE(d.ready(h));
            EXPECT_TRUE(journal.notes().empty());
            // Stops one frame short of the answer; with no delay this runs no frame at all.
            Frames(frames - 1);
            EXPECT_FALSE(d.ready(h));
            if (*d.loadedNote) {
                EXPECT_EQ(journal.Count(d.loadedNote), 0);
            }
            Frames(1);
            EXPECT_TRUE(d.ready(h));
            if (*d.loadedNote) {
                ASSERT_EQ(journal.Count(d.loadedNote), 1);
                // The last note carries the current frame number, so the load was reported in the
                // very frame in which the ad became ready.
                EXPECT_EQ(journal.notes().back().frame, Time::frameCount());
            }
        }
    }
}

TEST_F(InterstitialTest, WithoutFillNothingLoadsUntilTheServerFillsAgain) {
    for (const Driver& d : Drivers()) {
        SCOPED_TRACE(d.label);
        Begin(d, 0.5);
        // Start has already asked for an ad, yet the load fails: fill counts when the answer is
        // due, not when the request is made.
        AdSandbox::SetFill(d.network, false);
        Frames(180);
        EXPECT_FALSE(d.ready(h));
        if (*d.failedNote) {
            // The load was due after 30 of the 180 frames. Comparing the whole list shows that the
            // failure is reported once and not repeated.
            EXPECT_EQ(journal.Texts(), std::vector<std::string>{d.failedNote});
        } else {
            EXPECT_TRUE(journal.notes().empty());
        }
        log.Clear();
        d.show(journal, h);
        EXPECT_EQ(Find(d.overlay), nullptr);
        // Each network words its warning differently, but all contain this phrase, and a refused
        // show logs it once.
        EXPECT_EQ(log.Count("nothing is shown"), 1);

        // The server has ads again: self-loading networks find one on their next try (at most
        // a second later), the others on their next request.
        AdSandbox::SetFill(d.network, true);
        if (d.request) d.request(h);
        // Ninety frames are 1.5 s: the second until the next try plus the 0.5 s load delay set
        // above.
        EXPECT_GT(FramesUntil([&] { return d.ready(h); }, 90), 0);
    }
}

TEST_F(InterstitialTest, AShownAdIsABlockingOverlayThatClosesItselfOnUnscaledTime) {
    for (const Driver& d : Drivers()) {
        SCOPED_TRACE(d.label);
        BeginReady(d, 2.0);
        // Has to come after BeginReady, whose StartOver would destroy the button.
        GameObject* play = MakeSceneButton();
        // With the scale at zero, an overlay that counted scaled time would stay open for good.
        // StartOver puts the scale back to 1 for the next network.
        Time::SetTimeScale(0.0f);  // the game pauses for the ad
        d.show(journal, h);

        GameObject* overlay = Find(d.overlay);
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(CaptionOf(d.overlay), d.caption);
        EXPECT_GE(overlay->GetComponent<Canvas>()->sortingOrder, AdOverlay::kSortingOrder);
        EXPECT_TRUE(overlay->GetComponent<CanvasGroup>()->blocksRaycasts);
        EXPECT_EQ(overlay->GetComponent<AdOverlay>()->network, d.network);
        EXPECT_FALSE(d.ready(h));  // the shown ad is used up
        // The overlay covers the full-screen button, so the click is refused and the press count
        // stays at zero. After the closing the same click goes through.
        EXPECT_FALSE(EventSystem::Click(*play->GetComponent<Button>()));
        EXPECT_EQ(playPresses, 0);

        // Two seconds are 120 frames: the ad is still up after 119, and the 120th both removes it
        // and reports the closing.
        Frames(119);
        EXPECT_NE(Find(d.overlay), nullptr);
        EXPECT_EQ(journal.Count(d.closedNote), 0);
        Frames(1);
        EXPECT_EQ(Find(d.overlay), nullptr);
        EXPECT_EQ(journal.Count(d.closedNote), 1);
        EXPECT_TRUE(EventSystem::Click(*play->GetComponent<Button>()));
        // Twice the show time again, to catch a second closing note.
        Frames(240);
        EXPECT_EQ(journal.Count(d.closedNote), 1);
    }
}

TEST_F(InterstitialTest, TheCloseButtonEndsTheAdOnceAndReportsItInTheNextFrame) {
    for (const Driver& d : Drivers()) {
        SCOPED_TRACE(d.label);
        // Thirty seconds are 1800 frames, far more than the 131 run here, so only the button can
        // end the ad.
        BeginReady(d, 30.0);
        d.show(journal, h);
        Frames(10);
        GameObject* close = Find(std::string(d.overlay) + "/Close");
        ASSERT_NE(close, nullptr);
        auto* button = close->GetComponent<Button>();
        // Going through the event system shows that the close button can be reached although its
        // overlay blocks what lies below.
        ASSERT_TRUE(EventSystem::Click(*button));
        button->Press();  // a second press before the ad has gone
        // The press only marks the end; the report waits for the next frame, as TearDown demands
        // of every note.
        EXPECT_EQ(journal.Count(d.closedEarlyNote), 0);
        Frames(1);
        EXPECT_EQ(Find(d.overlay), nullptr);
        EXPECT_EQ(journal.Count(d.closedEarlyNote), 1);
        Frames(120);
        EXPECT_EQ(journal.Count(d.closedEarlyNote), 1);
    }
}

TEST_F(InterstitialTest, ASceneChangeUnderAnOpenAdStillClosesItOnce) {
    if (!SceneManager::Exists("adsdk.Next"))
        SceneManager::Register("adsdk.Next", [] { GameObject::Create("Next"); });
    for (const Driver& d : Drivers()) {
        SCOPED_TRACE(d.label);
        BeginReady(d, 30.0);
        d.show(journal, h);
        ASSERT_NE(Find(d.overlay), nullptr);
        // The ad is open and has 30 s to go, so it is the scene change that ends it, which counts
        // as closed early.
        ASSERT_TRUE(SceneManager::LoadScene("adsdk.Next"));
        Frames(1);
        EXPECT_EQ(Find(d.overlay), nullptr);
        EXPECT_NE(Find("Next"), nullptr);
        // AppLovin's receiver went with the old scene: its message is logged as undelivered.
        if (std::string(d.network) == "applovin") {
            EXPECT_TRUE(log.Contains("AppLovin: no active object \"AdsController\" to receive HIDDENINTER"));
        } else {
            EXPECT_EQ(journal.Count(d.closedEarlyNote), 1);
        }
        // Thirty-one seconds outlast the show time of 30, so a timer left over from the removed ad
        // would report a second closing here.
        Frames(60 * 31);
        if (std::string(d.network) != "applovin") {
            EXPECT_EQ(journal.Count(d.closedEarlyNote), 1);
        }
    }
}

TEST_F(InterstitialTest, AResetDropsPendingAnswersAndOpenAds) {
    for (const Driver& d : Drivers()) {
        SCOPED_TRACE(d.label);
        Begin(d, 1.0);
        Frames(30);
        // Only class state is reset, half a second before the answer is due. The journal, the
        // listeners' targets and the handles stay, so a late answer would still be noticed in the
        // 120 frames after it.
        TypeRegistry::ResetClassState();
        Frames(120);
        EXPECT_FALSE(d.ready(h));
        EXPECT_TRUE(journal.notes().empty());

        BeginReady(d, 2.0);
        d.show(journal, h);
        // No frame runs between show and reset, so not even the opening may be reported. The
        // overlay object is not destroyed by the test; it has to be gone after the next frame.
        TypeRegistry::ResetClassState();
        Frames(1);
        EXPECT_EQ(Find(d.overlay), nullptr);
        Frames(180);
        // The streamed text is evaluated only when the check fails, and the list then has a first
        // entry.
        EXPECT_TRUE(journal.notes().empty()) << journal.Texts().front();
    }
}

TEST_F(InterstitialTest, AServerThatStopsFillingWithdrawsTheLoadedAd) {
    for (const Driver& d : Drivers()) {
        SCOPED_TRACE(d.label);
        BeginReady(d);
        AdSandbox::SetFill(d.network, false);
        // One frame is enough for a loaded ad to be taken back; the show after it is refused like
        // one without any ad.
        Frames(1);
        EXPECT_FALSE(d.ready(h));
        log.Clear();
        d.show(journal, h);
        EXPECT_EQ(Find(d.overlay), nullptr);
    }
}

// Each SDK before its initialisation: never ready, and a show is a warning, not an ad.
TEST_F(InterstitialTest, AnSdkThatIsNotInitialisedIsNeverReadyAndWarnsOnShow) {
    struct Case {
        const char* label;
        std::function<bool()> ready;
        std::function<void()> show;
        const char* warning;
    };
    // Held outside the table, so the ready and show entries work on the same handle.
    // MobileAds::Initialize is left out on purpose of the case.
    auto admob = std::make_shared<AdMobInterstitial>("ca-app-pub-3940256099942544/1033173712");
    const Case cases[] = {
        {"AdMob",
         [&] {
             // Asks for an ad as well, so that not being ready comes from the missing start and
             // not from a missing request.
             admob->LoadAd();
             return admob->IsLoaded();
         },
         [&] { admob->Show(); }, "AdMob: Show before MobileAds.Initialize; nothing is shown"},
        {"Unity Ads", [] { return UnityAds::IsReady() || UnityAds::IsReady("rewardedVideo"); },
         [] { UnityAds::Show(); }, "UnityAds: Show(\"video\") before Initialize; nothing is shown"},
        {"AppLovin",
         [] {
             AppLovin::PreloadInterstitial();
             return AppLovin::HasPreloadedInterstitial();
         },
         [] { AppLovin::ShowInterstitial(); },
         "AppLovin: ShowInterstitial before InitializeSdk; nothing is shown"},
        {"AdColony",
         [] {
             AdColony::RequestInterstitialAd("vz1");
             // With AdColony, readiness belongs to an ad it has handed over, and here there is
             // none to ask; the entry serves to make the request.
             return false;
         },
         [] { AdColony::ShowAd(std::make_shared<AdColonyInterstitial>("vz1", 1)); },
         "AdColony: ShowAd before Configure; nothing is shown"},
        {"Vungle",
         [] {
             Vungle::LoadAd("P1");
             return Vungle::IsAdvertAvailable("P1");
         },
         [] { Vungle::PlayAd("P1"); }, "Vungle: PlayAd(\"P1\") before Init; nothing is shown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_FALSE(c.ready());
        Frames(120);
        EXPECT_FALSE(c.ready());
        // Drops what the early requests logged, so the warning found below must come from the
        // show.
        log.Clear();
        c.show();
        Frames(1);
        // Searches by type and not by name, so an overlay of any network would be found.
        EXPECT_EQ(FindObjectOfType<AdOverlay>(), nullptr);
        EXPECT_TRUE(log.Contains(c.warning));
    }
}

TEST_F(InterstitialTest, AdMobReportsOpeningAndIsUsedUpByItsShow) {
    // The AdMob entry; this test also needs the handle that its start leaves in h.
    const Driver& d = Drivers()[0];
    BeginReady(d);
    d.show(journal, h);
    EXPECT_TRUE(journal.notes().empty());
    // The opening is reported one frame after the show, not from the call.
    Frames(1);
    EXPECT_EQ(journal.Texts(), std::vector<std::string>{"opened"});
    // A load while the ad is up answers on its own; the closing does not undo it.
    h.admob->LoadAd();
    Frames(1);
    EXPECT_TRUE(h.admob->IsLoaded());
    // The ad shows for BeginReady's default of 2 s, or 120 frames, so it closes within these. The
    // new ad was loaded meanwhile and is still ready afterwards.
    Frames(120);
    EXPECT_EQ(journal.Texts(), (std::vector<std::string>{"opened", "loaded", "closed"}));
    EXPECT_TRUE(h.admob->IsLoaded());

    // A destroyed handle answers nothing more.
    h.admob->LoadAd();
    // Dropped while a load is under way; its answer is discarded and the journal stays at three
    // notes.
    h.admob.reset();
    Frames(10);
    EXPECT_EQ(journal.notes().size(), 3u);
}

TEST_F(InterstitialTest, AdColonyConfiguresItsZonesAndExpiresWithdrawnAds) {
    std::vector<std::string> zones;
    AdColony::OnConfigurationCompleted.AddListener([&](const std::vector<AdColonyZone>& list) {
        journal.Add("configured");
        for (const auto& z : list) zones.push_back(z.identifier);
    });
    std::vector<std::shared_ptr<AdColonyInterstitial>> expired;
    AdColony::OnExpiring.AddListener([&](std::shared_ptr<AdColonyInterstitial> ad) {
        journal.Add("expiring");
        expired.push_back(ad);
    });
    std::vector<std::shared_ptr<AdColonyInterstitial>> loaded;
    AdColony::OnRequestInterstitial.AddListener(
        [&](std::shared_ptr<AdColonyInterstitial> ad) { loaded.push_back(ad); });
    AdSandbox::SetLoadDelay("adcolony", 0.0);

    AdColony::Configure("app1", AdColonyAppOptions{}, {"vzInter", "vzCurrency"});
    // Configured counts from the call on, while the event with the zones follows in the next
    // frame.
    EXPECT_TRUE(AdColony::IsConfigured());
    EXPECT_TRUE(journal.notes().empty());
    Frames(1);
    EXPECT_EQ(journal.Texts(), std::vector<std::string>{"configured"});
    EXPECT_EQ(zones, (std::vector<std::string>{"vzInter", "vzCurrency"}));

    AdColony::RequestInterstitialAd("vzInter");
    AdColony::RequestInterstitialAd("vzCurrency");
    // Both requests are answered in one frame, in the order they were made, so loaded[0] belongs
    // to "vzInter".
    Frames(1);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0]->zoneId(), "vzInter");
    EXPECT_NE(loaded[0]->id(), loaded[1]->id());

    // A shown ad is not withdrawn; the one still waiting is.
    AdColony::ShowAd(loaded[0]);
    log.Clear();
    // The ad object itself remembers that it was shown, so a second show is refused even while the
    // first is still up.
    AdColony::ShowAd(loaded[0]);
    EXPECT_TRUE(
        log.Contains("AdColony: ShowAd with an interstitial that was already shown; nothing is shown"));
    AdSandbox::SetFill("adcolony", false);
    Frames(1);
    ASSERT_EQ(expired.size(), 1u);
    // The expiry event passes the same object that the load event did, so a game can tell by
    // pointer which of its ads is gone.
    EXPECT_EQ(expired[0], loaded[1]);
    EXPECT_TRUE(loaded[1]->Expired());
    EXPECT_FALSE(loaded[0]->Expired());
    log.Clear();
    AdColony::ShowAd(loaded[1]);
    EXPECT_TRUE(log.Contains("AdColony: ShowAd with an interstitial that has expired; nothing is shown"));
    Frames(10);
    // Fill stays off for ten more frames, and the expiry is still reported just once.
    EXPECT_EQ(journal.Count("expiring"), 1);
}

}  // namespace
