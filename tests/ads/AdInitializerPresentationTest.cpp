// The ad controller's path for one app event: the draw, the delay rule, the failure order.
#include <string>
#include <vector>

#include "AdInitializerTestFixture.h"
#include "platform/adsdk/AdOverlay.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

using adinit::Event;
using adinit::FailureOrder;
using adinit::Settings;
using zunk::AdInitializer;
using zunk::AdvertisementType;

// Drives the ad controller's static entry points with settings written for each case, then reads
// the outcome from the log, from LastTime and CurrentFailureIndex, and from the ad objects in the
// scene. An event passes the draw first, then the delay rule, and then show attempts that move
// along the failure order until a network shows or the limit is reached. Time, the controller's
// static fields, the store and the log are shared state, so cases in a loop restart first where
// earlier results would matter. Ad objects are looked up after a Step that follows the call.
class AdPresentationTest : public adinit::AdControllerTest {
protected:
    int ObjectsNamed(const std::string& name) const {
        int n = 0;
        // Counts the matching objects, because Find returns a single object and cannot show that
        // two overlays exist at once.
        rt->ForEachObject([&](engine::GameObject& go) { n += go.name == name ? 1 : 0; });
        return n;
    }
    // Leaves each sandbox network without an ad to give. Call it before the controller starts, so
    // that the first loads already come back empty.
    static void AllNetworksEmpty() {
        for (const auto& network : engine::adsdk::AdSandbox::Networks())
            engine::adsdk::AdSandbox::SetFill(network, false);
    }
};

TEST_F(AdPresentationTest, DelayRuleRefusesAdsUntilTheDelayHasPassedSinceStart) {
    StartController(Settings(30, Event("GameComplete", 0, {{"Admob", 100}})));
    ASSERT_FLOAT_EQ(AdInitializer::AD_SHOW_DELAY, 30.0f);

    // Game time is 10 s and no ad has been asked for, so 30 - 10 = 20 s remain.
    RunToGameTime(10.0);
    log->Clear();
    AdInitializer::ShowGameCompleteScreenAdd();
    EXPECT_EQ(CountLines("Cannot Show Ad This Time. Please Wait 20 (s)"), 1);
    // A refusal leaves LastTime at -1, the value that stands for no ad yet, so repeated early
    // requests do not push the first ad further away.
    EXPECT_EQ(AdInitializer::LastTime, -1.0f);
    EXPECT_EQ(Count("Ads Failed Till Now"), 0) << "a refused ad is not a failure";
    // The frame gives an ad object time to appear, so that finding none means that no ad was shown
    // and not that it was looked for too soon.
    rt->Step();
    EXPECT_EQ(engine::GameObject::Find("AdMobInterstitialAd"), nullptr);

    // Exactly the delay is still too early.
    RunToGameTime(30.0);
    log->Clear();
    AdInitializer::ShowGameCompleteScreenAdd();
    // The rule is a strict comparison: at 30 s the wait has shrunk to 0, yet the ad is still
    // refused.
    EXPECT_EQ(CountLines("Cannot Show Ad This Time. Please Wait 0 (s)"), 1);
    EXPECT_EQ(AdInitializer::LastTime, -1.0f);

    RunToGameTime(31.0);
    log->Clear();
    AdInitializer::ShowGameCompleteScreenAdd();
    // The difference is 31 and not 32, so the -1 in LastTime is not subtracted as if it were a
    // time; before the first ad the count runs from 0.
    EXPECT_EQ(CountLines("Time Difference Between Last Ad Call is 31 AD_SHOW_DELAY 30"), 1);
    EXPECT_EQ(AdInitializer::LastTime, 31.0f);
    rt->Step();
    EXPECT_NE(engine::GameObject::Find("AdMobInterstitialAd"), nullptr)
        << "the loaded AdMob interstitial is shown";
}

TEST_F(AdPresentationTest, AFailedNetworkStillStartsTheDelay) {
    // Comes before StartController, so the AdMob ad that the controller loads at start is missing
    // too.
    AllNetworksEmpty();
    StartController(Settings(30, Event("GameComplete", 0, {{"Admob", 100}})));
    RunToGameTime(31.0);
    AdInitializer::ShowGameCompleteScreenAdd();
    ASSERT_EQ(CountLines("Reached Failure Limit, NO AD SHOWN"), 1);
    // LastTime is set when the delay rule lets the event through, before it is known whether a
    // network can show. A failed event therefore costs the full delay, just as a shown ad does.
    EXPECT_EQ(AdInitializer::LastTime, 31.0f);

    RunToGameTime(36.0);
    log->Clear();
    AdInitializer::ShowGameCompleteScreenAdd();
    // 36 - 31 = 5 s have passed since the failed event, which leaves 25 of the 30.
    EXPECT_EQ(CountLines("Cannot Show Ad This Time. Please Wait 25 (s)"), 1);
    EXPECT_EQ(Count("Ads Failed Till Now"), 0);
    EXPECT_EQ(AdInitializer::LastTime, 31.0f);
}

TEST_F(AdPresentationTest, DelayStandsStillWhileTheGameIsPaused) {
    LoadLocalSettings(Settings(30, Event("GameComplete", 0, {{"Chartboost", 100}})));
    // Set by hand, because this test loads the settings without StartController, which is what
    // carries the delay over from the settings in the first test.
    AdInitializer::AD_SHOW_DELAY = 30.0f;
    RunToGameTime(31.0);
    AdInitializer::ShowGameCompleteScreenAdd();
    // Chartboost shows nothing, but passing the delay rule is enough to record the time.
    ASSERT_EQ(AdInitializer::LastTime, 31.0f);

    engine::Time::SetTimeScale(0.0f);
    // At time scale 0 these 60 s do not move game time, which stays at 31. The difference is 0 and
    // the full 30 s are still to wait.
    RunFor(60.0);
    log->Clear();
    AdInitializer::ShowGameCompleteScreenAdd();
    EXPECT_EQ(CountLines("Cannot Show Ad This Time. Please Wait 30 (s)"), 1);
    // Put back so that game time runs again for whatever follows.
    engine::Time::SetTimeScale(1.0f);
}

// A drawn NONE shows nothing and leaves the delay alone, whatever made the draw empty.
TEST_F(AdPresentationTest, DrawnNoneShowsNothingAndKeepsLastTime) {
    struct Case {
        const char* what;
        std::string settings;
    };
    // Four ways to an empty draw: a fresh skip counter with skip count 1, a sum of shares of 0,
    // settings that define another event, and an entry that names no network.
    const std::vector<Case> cases = {
        {"skipped by the skip count", Settings(0, Event("GameComplete", 1, {{"Admob", 100}}))},
        {"no entry hit", Settings(0, Event("GameComplete", 0, {{"Admob", 0}}))},
        {"event not defined", Settings(0, Event("GameFail", 0, {{"Admob", 100}}))},
        {"none drawn", Settings(0, Event("GameComplete", 0, {{"none", 100}}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives each case an untouched LastTime and skip counter. A counter left at 1 by the first
        // case would change what a later call with a skip count does.
        Restart();
        LoadLocalSettings(c.settings);
        RunToGameTime(5.0);
        log->Clear();
        AdInitializer::ShowGameCompleteScreenAdd();
        EXPECT_EQ(CountLines("Trying To Show AdNONE"), 2)
            << "the delay rule hands NONE on, which shows nothing";
        EXPECT_EQ(Count("showing any add"), 0);
        EXPECT_EQ(Count("Ads Failed Till Now"), 0);
        // NONE does not count as an ad, so the next event is not held back by it.
        EXPECT_EQ(AdInitializer::LastTime, -1.0f);
    }
}

// Order [UnityAd, Admob] does not hold Vungle, so every failure of Vungle falls back to Vungle.
TEST_F(AdPresentationTest, FailureOrderWithoutTheDrawnNetworkRetriesVungleUntilTheLimit) {
    // No controller is started here, so Vungle has nothing loaded and each show attempt fails.
    // Both events draw Vungle, and the second serves to check the restart of the failure count.
    LoadLocalSettings(Settings(0, Event("GameComplete", 0, {{"Vungle", 100}}) +
                                      Event("GameFail", 0, {{"Vungle", 100}}) +
                                      FailureOrder({"UnityAd", "Admob"})));
    rt->Step();
    AdInitializer::ShowGameCompleteScreenAdd();

    EXPECT_EQ(CountLines("Trying To Show AdVungle"), 11) << "the delay rule, then ten show attempts";
    // A next network is looked up after failures 1 to 9. The tenth reaches the limit and ends the
    // event without another lookup.
    EXPECT_EQ(CountLines("Next Ad To Show After Failure of Vungle is Vungle"), 9);
    EXPECT_EQ(CountLines("Ads Failed Till Now 10"), 1);
    EXPECT_EQ(Count("Ads Failed Till Now 11"), 0);
    EXPECT_EQ(CountLines("Reached Failure Limit, NO AD SHOWN"), 1);
    // The networks that the order does hold are not tried, because the fallback for a network
    // outside the order is Vungle itself and not the first entry.
    EXPECT_EQ(Count("Trying To Show Unity Ads"), 0);
    EXPECT_EQ(Count("Requesting Admob Interstetial"), 0);
    EXPECT_EQ(AdInitializer::CurrentFailureIndex, 10);

    // The next app event counts its failures from 0 again.
    rt->Step();
    AdInitializer::ShowGameFaillScreenAdd();
    // One line from each event, as the log was not cleared in between. CountLines compares whole
    // lines, so "Ads Failed Till Now 10" is not counted here.
    EXPECT_EQ(CountLines("Ads Failed Till Now 1"), 2);
    EXPECT_EQ(CountLines("Reached Failure Limit, NO AD SHOWN"), 2);
    EXPECT_EQ(AdInitializer::CurrentFailureIndex, 10);
}

TEST_F(AdPresentationTest, DefaultOrderFallsBackFromAdmobToTheFirstNetworkThatShows) {
    // Set before the start so that the first AdMob load fails as well, while the other networks
    // keep their ads.
    engine::adsdk::AdSandbox::SetFill("admob", false);
    StartController(Settings(0, Event("GameComplete", 0, {{"Admob", 100}})));
    RunFor(2.0);  // the other networks have loaded
    log->Clear();
    AdInitializer::ShowGameCompleteScreenAdd();

    EXPECT_EQ(CountLines("Requesting Admob Interstetial"), 1) << "a new AdMob interstitial is asked for";
    EXPECT_EQ(CountLines("Next Ad To Show After Failure of Admob is Vungle"), 1)
        << "the order wraps to its start";
    // Admob's failure is the one counted; Vungle has an ad and ends the walk.
    EXPECT_EQ(AdInitializer::CurrentFailureIndex, 1);
    EXPECT_EQ(Count("Reached Failure Limit"), 0);
    rt->Step();
    EXPECT_NE(engine::GameObject::Find("VungleVideoAd"), nullptr);
}

// After its ad was shown AdColony holds only the used interstitial; when the reload fails the
// event must move on through the failure order instead of counting AdColony as ready.
TEST_F(AdPresentationTest, AdColonyWhoseReloadFailedPassesTheEventOn) {
    StartController(
        Settings(0, Event("GameComplete", 0, {{"AdColony", 100}}) + FailureOrder({"AdColony", "UnityAd"})));
    RunFor(2.0);  // every network has loaded
    AdInitializer::ShowGameCompleteScreenAdd();
    rt->Step();
    engine::GameObject* shown = engine::GameObject::Find("AdColonyInterstitialAd");
    // Must stop the test on failure, since the pointer is used below to close the ad.
    ASSERT_NE(shown, nullptr);

    // Has to come before Close: closing the ad leads to the reload, and it is this reload that
    // must find nothing.
    engine::adsdk::AdSandbox::SetFill("adcolony", false);
    shown->GetComponent<engine::adsdk::AdOverlay>()->Close();
    RunFor(2.0);  // closed, and the reload has failed
    ASSERT_EQ(engine::GameObject::Find("AdColonyInterstitialAd"), nullptr);

    log->Clear();
    // AdColony is drawn again with a share of 100. It has to count as failed, or the event would
    // end on an ad that can no longer be shown.
    AdInitializer::ShowGameCompleteScreenAdd();
    EXPECT_EQ(CountLines("Next Ad To Show After Failure of AdColony is UnityAd"), 1);
    EXPECT_EQ(CountLines("Showing Unity Ads"), 1);
    rt->Step();
    EXPECT_NE(engine::GameObject::Find("UnityAdsVideoAd"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("AdColonyInterstitialAd"), nullptr);
}

TEST_F(AdPresentationTest, LargeFailureLimitWalksWithoutRecursion) {
    LoadLocalSettings(Settings(0, Event("GameComplete", 0, {{"Vungle", 100}})));
    // A nested call for each failure would make the stack grow with the limit, 50000 levels here.
    // Ending with exactly 50000 counted failures shows that the whole walk was made.
    AdInitializer::TotalFailuresToTest = 50000;
    rt->Step();
    AdInitializer::ShowGameCompleteScreenAdd();
    EXPECT_EQ(AdInitializer::CurrentFailureIndex, 50000);
    EXPECT_EQ(CountLines("Reached Failure Limit, NO AD SHOWN"), 1);
}

TEST_F(AdPresentationTest, FindNextNetworkWrapsAndFallsBackToVungle) {
    struct Case {
        std::string order;  // empty: the default order
        AdvertisementType failed;
        AdvertisementType next;
    };
    // The default order starts with Vungle, followed by UnityAd, and ends with Admob, which wraps
    // to Vungle. Chartboost after a failure also leads to Vungle, through the fallback. In the
    // last case AppLovin is listed twice and its first position counts: the answer is UnityAd,
    // whereas the second position would wrap to AppLovin.
    const std::vector<Case> cases = {
        {"", AdvertisementType::Vungle, AdvertisementType::UnityAd},
        {"", AdvertisementType::Admob, AdvertisementType::Vungle},
        {"", AdvertisementType::Chartboost, AdvertisementType::Vungle},
        {FailureOrder({"UnityAd", "Admob"}), AdvertisementType::UnityAd, AdvertisementType::Admob},
        {FailureOrder({"UnityAd", "Admob"}), AdvertisementType::Admob, AdvertisementType::UnityAd},
        {FailureOrder({"UnityAd", "Admob"}), AdvertisementType::Vungle, AdvertisementType::Vungle},
        {FailureOrder({"AppLovin", "UnityAd", "AppLovin"}), AdvertisementType::AppLovin,
         AdvertisementType::UnityAd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order + " after " + zunk::NameOf(c.failed));
        // Drops the order of the case before, so that an empty string really means the default
        // order.
        Restart();
        LoadLocalSettings(Settings(0, c.order));
        EXPECT_EQ(AdInitializer::FindNextAdEventToShowOnAdEventFailure(c.failed), c.next);
    }
}

// Chartboost is never shown and passes on without counting; every order must still end.
struct ChartboostCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // and underscores.
    const char* name;
    std::vector<std::string> order;
    int failures;          // counted failures when the event ends
    bool limitReached;     // "Reached Failure Limit" logged
    // With Chartboost leading to itself no failure is counted, so the limit could not end the
    // event and a separate stop has to.
    bool selfLoopStopped;  // the Chartboost-only stop
};

class ChartboostOrderTest : public AdPresentationTest,
                            public ::testing::WithParamInterface<ChartboostCase> {};

// With the order Admob, Chartboost the drawn Chartboost passes on to Admob without counting. Admob
// fails and counts 1, leads back to Chartboost, and so on until Admob has failed ten times.
TEST_P(ChartboostOrderTest, EventEnds) {
    const ChartboostCase& c = GetParam();
    LoadLocalSettings(Settings(0, Event("GameComplete", 0, {{"Chartboost", 100}}) + FailureOrder(c.order)));
    rt->Step();
    AdInitializer::ShowGameCompleteScreenAdd();
    EXPECT_EQ(AdInitializer::CurrentFailureIndex, c.failures);
    EXPECT_EQ(CountLines("Reached Failure Limit, NO AD SHOWN"), c.limitReached ? 1 : 0);
    EXPECT_EQ(Count("leads from Chartboost only to Chartboost"), c.selfLoopStopped ? 1 : 0);
}

// In the first two orders the entry after Chartboost is Chartboost, which sets off the separate
// stop. ThenNone ends at once, because the next answer is NONE, with neither a failure nor a stop.
// The two mixed orders differ in where the wrap happens but end at the same limit.
INSTANTIATE_TEST_SUITE_P(
    Orders, ChartboostOrderTest,
    ::testing::Values(ChartboostCase{"OnlyChartboost", {"Chartboost"}, 0, false, true},
                      ChartboostCase{"TwiceChartboost", {"Chartboost", "Chartboost"}, 0, false, true},
                      ChartboostCase{"ThenNone", {"Chartboost", "none"}, 0, false, false},
                      ChartboostCase{"AdmobThenChartboost", {"Admob", "Chartboost"}, 10, true, false},
                      ChartboostCase{"ChartboostThenAdmob", {"Chartboost", "Admob"}, 10, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The level-complete screen asks for its ad twice in one frame.
TEST_F(AdPresentationTest, TwoGameCompleteCallsInOneFrame) {
    struct Case {
        int skipCount;
        std::vector<std::string> expected;  // the lines that tell the two calls apart, in order
        int storedCounter;                  // -1: never stored
    };
    // With skip count 0 the first call passes at 31 s and the second finds a difference of 0, so
    // it must wait 30 s. With skip count 1 the first call is skipped, which leaves LastTime alone,
    // and the second draws, passes the delay rule and resets the counter to 0.
    const std::vector<Case> cases = {
        {0,
         {"Time Difference Between Last Ad Call is 31 AD_SHOW_DELAY 30",
          "Cannot Show Ad This Time. Please Wait 30 (s)"},
         -1},
        {1, {"Trying To Show AdNONE", "Time Difference Between Last Ad Call is 31 AD_SHOW_DELAY 30"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("skip count " + std::to_string(c.skipCount));
        // The second case needs LastTime at -1 and no stored counter; after the first case
        // LastTime would still be 31.
        Restart();
        LoadLocalSettings(Settings(30, Event("GameComplete", c.skipCount, {{"Chartboost", 100}})));
        AdInitializer::AD_SHOW_DELAY = 30.0f;
        RunToGameTime(31.0);
        log->Clear();
        AdInitializer::ShowGameCompleteScreenAdd();
        AdInitializer::ShowGameCompleteScreenAdd();

        // Collects the expected lines in log order and drops direct repeats, because one NONE call
        // logs "Trying To Show AdNONE" twice. Other log lines are passed over, so the comparison
        // is about order and not about the full log.
        std::vector<std::string> seen;
        for (const auto& line : log->Lines())
            for (const auto& want : c.expected)
                if (line.text == want && (seen.empty() || seen.back() != want)) seen.push_back(want);
        EXPECT_EQ(seen, c.expected);
        // The same in both cases, as one of the two calls gets through the delay rule, at 31 s.
        EXPECT_EQ(AdInitializer::LastTime, 31.0f);
        if (c.storedCounter < 0) {
            EXPECT_FALSE(engine::PlayerPrefs::HasKey("GameCompleteSkipCount"));
        } else {
            // The default of -1 keeps a missing key from passing as a counter of 0.
            EXPECT_EQ(engine::PlayerPrefs::GetInt("GameCompleteSkipCount", -1), c.storedCounter);
        }
    }
}

TEST_F(AdPresentationTest, IconAdShowsEvenWhenTheDelayRefusesTheInterstitial) {
    // The icon ad is listed with share 0. It cannot be drawn, but being listed is enough for the
    // overlay, which is handled apart from the drawn network.
    StartController(Settings(30, Event("GameComplete", 0, {{"IconAd", 0}, {"Admob", 100}})));
    RunToGameTime(10.0);
    log->Clear();
    AdInitializer::ShowGameCompleteScreenAdd();
    AdInitializer::ShowGameCompleteScreenAdd();
    // Both calls are refused with the same 20 s, since a refusal changes nothing, while each call
    // still brings its own icon overlay.
    EXPECT_EQ(CountLines("Cannot Show Ad This Time. Please Wait 20 (s)"), 2);
    EXPECT_EQ(CountLines("Showing Icon Ads"), 2);
    rt->Step();
    EXPECT_EQ(ObjectsNamed(zunk::IconAdHandler::kOverlayTemplateName), 2)
        << "several overlays may exist at once";
}

TEST_F(AdPresentationTest, EventsWithoutTheIconAdShowNoOverlay) {
    // The event has an entry, but no icon ad among its entries, so even an event that passes the
    // delay rule must leave the scene without an overlay.
    StartController(Settings(0, Event("GameComplete", 0, {{"Chartboost", 100}})));
    AdInitializer::ShowGameCompleteScreenAdd();
    rt->Step();
    EXPECT_EQ(ObjectsNamed(zunk::IconAdHandler::kOverlayTemplateName), 0);
    EXPECT_EQ(Count("Showing Icon Ads"), 0);
}

// Every entry point names its event, and reaches the draw of that event.
TEST_F(AdPresentationTest, EntryPointsAskForTheirOwnEvent) {
    struct Case {
        void (*entry)();
        const char* event;
    };
    const std::vector<Case> cases = {
        {&AdInitializer::ShowGameStartedAdd, "GameStart"},
        {&AdInitializer::ShowStartButtonPressAdd, "PlayButtonPress"},
        {&AdInitializer::ShowSelectionScreenEntredAd, "SelectionScene"},
        {&AdInitializer::ShowGamePlayStartAdd, "GameplayStart"},
        {&AdInitializer::ShowGamePausedAdd, "GamePause"},
        {&AdInitializer::ShowGameCompleteScreenAdd, "GameComplete"},
        {&AdInitializer::ShowGameFaillScreenAdd, "GameFail"},
        {&AdInitializer::ShowBackToMainMenuScreenAdd, "GameplayHome"},
        {&AdInitializer::ShowMainMenuExitDialogueAdd, "MainMenuExitDialogue"},
        {&AdInitializer::ShowGameplayExitDialogueAdd, "GameplayExitDialogue"},
    };
    // No events are defined, so each entry point draws NONE. Nothing starts the delay, and the ten
    // calls can follow one another without a restart.
    LoadLocalSettings(Settings(0, ""));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        log->Clear();
        c.entry();
        // Three stages have to agree on the name: the entry point, the analytics event and the
        // handler that makes the draw. An entry point wired to the wrong event fails at least one
        // of these checks.
        EXPECT_EQ(CountLines(std::string("Trying To Show Ad") + c.event), 1);
        EXPECT_EQ(CountLines(std::string("Trying to Log Flurry Event ") + c.event), 1);
        EXPECT_EQ(CountLines(std::string("Get Ad Type ") + c.event), 1);
    }
    // The level start is also logged for analytics with the stored level number, in a line of its
    // own whose spelling differs from the event name checked above.
    engine::PlayerPrefs::SetInt("SelectedLevel", 4);
    AdInitializer::ShowGamePlayStartAdd();
    EXPECT_EQ(CountLines("Trying to Log Flurry Event GamePlay Start 4"), 1);
}

// Buttons and the bridge reach each entry point through its object-bound twin, by name.
TEST_F(AdPresentationTest, EveryObjectBoundTwinRunsItsEntryPoint) {
    zunk::AdInitializer* controller = StartController(Settings(0, ""));
    struct Case {
        const char* twin;
        const char* line;  // empty: the operation writes no line of its own here
    };
    const Case cases[] = {
        {"ShowStartButtonPressAddNonStatic", "Trying To Show AdPlayButtonPress"},
        {"ShowGamePlayStartAddNonStatic", "Trying To Show AdGameplayStart"},
        {"ShowGamePausedAddNonStatic", "Trying To Show AdGamePause"},
        {"ShowGameCompleteScreenAddNonStatic", "Trying To Show AdGameComplete"},
        {"ShowGameFaillScreenAddNonStatic", "Trying To Show AdGameFail"},
        {"ShowBackToMainMenuScreenAddNonStatic", "Trying To Show AdGameplayHome"},
        {"ShowSelectionScreenEntredAdNonStatic", "Trying To Show AdSelectionScene"},
        {"ShowGameStartedAddNonStatic", "Game start"},
        {"ShowBannerViewNonStatic", ""},
        {"HideBannerViewNonStatic", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.twin);
        const engine::MethodInfo* method = AdInitializer::StaticType().FindMethod(c.twin);
        // Ends the test on a missing twin, because the next line reads through the pointer.
        ASSERT_NE(method, nullptr);
        // The name is looked up on the class, so a static method would be found as well; the flag
        // tells the two apart.
        EXPECT_FALSE(method->isStatic) << "a twin is reached through an object";
        log->Clear();
        EXPECT_TRUE(engine::CallMethod(*controller, c.twin).ok);
        // The two banner twins have no line to look for, so for them a successful call is all that
        // is checked.
        if (*c.line) {
            EXPECT_EQ(CountLines(c.line), 1);
        }
    }
}

TEST_F(AdPresentationTest, ObjectBoundTwinsAndTheBridgeReachTheEntryPoints) {
    zunk::AdInitializer* controller = StartController(Settings(0, ""));
    log->Clear();
    EXPECT_TRUE(engine::CallMethod(*controller, "ShowGamePausedAddNonStatic").ok);
    EXPECT_EQ(CountLines("Trying To Show AdGamePause"), 1);

    // By message, as the script bridge and button bindings reach it.
    host->SendMessage("ShowGameFaillScreenAddNonStatic");
    EXPECT_EQ(CountLines("Trying To Show AdGameFail"), 1);
    // The static entry point is called through the class alone, with no object involved.
    EXPECT_TRUE(engine::CallClassMethod(AdInitializer::StaticType(), "ShowGameStartedAdd").ok);
    EXPECT_EQ(CountLines("Game start"), 1);
}

}  // namespace
