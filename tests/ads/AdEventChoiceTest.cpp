// The choice of a network at an app event: the skip cycle in the preference store and the
// percentage draw.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdvertisementEvent.h"
#include "ads/AdvertisementHandler.h"
#include "ads/support/AdSettingsTestBase.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Random.h"

namespace {

using E = zunk::AdvertisementEventType;
using T = zunk::AdvertisementType;
using engine::PlayerPrefs;
using zunk::AdvertisementEvent;

// Builds ad events by hand and checks which network they answer with, using the draw's return
// value, its log lines and the skip counter kept in PlayerPrefs. A call first passes the skip
// stage, which may answer NONE, and then draws a number below the sum of the shares and looks for
// the entry whose range holds it. The tests share the random generator, the log and the store, so
// they seed, clear or set these just before the call they judge. Counters are stored under the
// event type's name plus "SkipCount", and several tests read or write that key directly.
AdvertisementEvent MakeEvent(E name, int skipCount, std::vector<std::pair<T, int>> entries) {
    AdvertisementEvent event;
    event.RawName = zunk::NameOf(name);
    event.DefinedName = name;
    event.SkipCount = skipCount;
    for (auto [type, percentage] : entries) {
        zunk::AdvertisementInfo info;
        info.Type = type;
        info.RawType = zunk::NameOf(type);
        info.Percentage = percentage;
        event.Advertisements.push_back(info);
    }
    // Has to follow the last push_back, because the ranges and MaximumPercentage are derived from
    // the entries present at this moment. Shares 30, 0 and 70 become the ranges 0 to 30, 30 to 30
    // and 30 to 100, with a sum of 100.
    event.RefreshAdvertisementRandomRangeLimits();
    return event;
}

// A seed whose first draw in [0, max) is `value`.
std::uint32_t SeedDrawing(int value, int max) {
    // Plain search from seed 1 upwards. The probing draw uses up the first number of the seed it
    // finds, so the caller must seed again with the result. max must equal the event's sum of
    // shares, or the event's own draw maps the seed to another number.
    for (std::uint32_t seed = 1; seed < 1000000; ++seed) {
        engine::Random::Seed(seed);
        if (engine::Random::Range(0, max) == value) return seed;
    }
    // Records a failure without ending the test; the 0 returned is just a seed to go on with.
    ADD_FAILURE() << "no seed draws " << value;
    return 0;
}

class AdEventChoiceTest : public adtest::AdSettingsTest {
protected:
    // The store as the next run of the app sees it.
    void ReopenStore() {
        // The open store is closed and its state dropped before the same file is opened again, so
        // later reads come from disk. Values set in this run have to be committed first, as the
        // restart test does with CommitFrame.
        PlayerPrefs::Close();
        PlayerPrefs::ResetForTests();
        PlayerPrefs::Open(persistentDir / "prefs.sqlite");
    }
};

// A range includes its start and excludes its end. An entry with share 0 gets equal start and end,
// so no number can fall into it, yet it keeps its place in the list.
TEST_F(AdEventChoiceTest, RangesLieEndToEndInEntryOrder) {
    AdvertisementEvent e = MakeEvent(E::GameComplete, 0, {{T::Admob, 30}, {T::UnityAd, 0}, {T::Vungle, 70}});
    ASSERT_EQ(e.Advertisements.size(), 3u);
    EXPECT_EQ(e.Advertisements[0].RandomRangeStart, 0);
    EXPECT_EQ(e.Advertisements[0].RandomRangeEnd, 30);
    EXPECT_EQ(e.Advertisements[1].RandomRangeStart, 30);
    EXPECT_EQ(e.Advertisements[1].RandomRangeEnd, 30);
    EXPECT_EQ(e.Advertisements[2].RandomRangeStart, 30);
    EXPECT_EQ(e.Advertisements[2].RandomRangeEnd, 100);
    EXPECT_EQ(e.MaximumPercentage, 100);
    EXPECT_EQ(MakeEvent(E::GameFail, 0, {}).MaximumPercentage, 0);
    // The sum is not scaled to 100: 40 and 20 give 60, and the draw is then made below 60.
    EXPECT_EQ(MakeEvent(E::GameFail, 0, {{T::Admob, 40}, {T::Vungle, 20}}).MaximumPercentage, 60);

    // The boundaries of the draw: 29 is the first entry's, 30 the third's.
    engine::Random::Seed(SeedDrawing(29, 100));
    EXPECT_EQ(e.GetRandomAdTypeShownThisTime(), T::Admob);
    EXPECT_TRUE(log->Contains("Random Number Was 29 And Generating Ad Admob"));
    engine::Random::Seed(SeedDrawing(30, 100));
    EXPECT_EQ(e.GetRandomAdTypeShownThisTime(), T::Vungle);
    EXPECT_TRUE(log->Contains("Random Number Was 30 And Generating Ad Vungle"));
    // The log still holds both draws. The draw of 29 stopped at Admob before reaching UnityAd, and
    // the draw of 30 passed UnityAd once, which makes 1 in total.
    EXPECT_EQ(log->Count("Advertisement UnityAd"), 1) << "walked past on the way to the third entry";
}

TEST_F(AdEventChoiceTest, DrawStaysBelowTheSumOfThePercentagesAndFollowsTheShares) {
    AdvertisementEvent e = MakeEvent(E::GameFail, 0, {{T::Admob, 40}, {T::Chartboost, 0}, {T::AppLovin, 20}});
    // A fixed seed makes the 3000 draws the same in each run, so the share check below cannot fail
    // by chance from one run to the next.
    engine::Random::Seed(7);
    std::map<T, int> picked;
    for (int i = 0; i < 3000; ++i) ++picked[e.GetRandomAdTypeShownThisTime()];
    // Both start outside the possible numbers 0 to 59, so a log without draw lines fails the two
    // checks instead of passing them.
    int lowest = 1000, highest = -1;
    for (const auto& line : log->Lines()) {
        const std::string prefix = "Random Number Was ";
        // rfind with position 0 matches at the start of the line and nowhere else. stoi then stops
        // at the first character that is not a digit, so "29 And Generating Ad Admob" reads as 29.
        if (line.text.rfind(prefix, 0) != 0) continue;
        int r = std::stoi(line.text.substr(prefix.size()));
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 59) << "the sum is the exclusive bound";
    // operator[] adds a missing type with 0, so a type that was not drawn reads as 0 here.
    EXPECT_EQ(picked[T::Chartboost], 0);
    EXPECT_EQ(picked[T::NONE], 0);
    // Admob holds 40 of 60, about 2000 of the 3000 draws. The tolerance of 0.04 allows about 120
    // draws either way.
    EXPECT_NEAR(picked[T::Admob] / 3000.0, 2.0 / 3.0, 0.04);
    EXPECT_FALSE(PlayerPrefs::HasKey("GameFailSkipCount")) << "skip count 0 never touches the counter";
}

TEST_F(AdEventChoiceTest, SkipCountLetsEveryKPlusFirstCallThroughAcrossRestarts) {
    struct Case {
        E event;
        int skipCount;
        std::vector<bool> drawn;  // per call
    } cases[] = {
        {E::GameComplete, 1, {false, true, false, true, false}},
        {E::GameFail, 2, {false, false, true, false, false, true}},
        {E::GamePause, 3, {false, false, false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skipCount);
        // Holds because each case uses a different event and so a different key; the store is not
        // emptied between cases.
        EXPECT_FALSE(PlayerPrefs::HasKey(zunk::NameOf(c.event) + "SkipCount")) << "a fresh install";
        for (std::size_t call = 0; call < c.drawn.size(); ++call) {
            // Every call in a new run of the app: the counter lives in the store.
            AdvertisementEvent e = MakeEvent(c.event, c.skipCount, {{T::Admob, 100}});
            // Contains looks at the whole log, so a line left by an earlier call would answer for
            // this one.
            log->Clear();
            T got = e.GetRandomAdTypeShownThisTime();
            EXPECT_EQ(got, c.drawn[call] ? T::Admob : T::NONE) << "call " << call;
            // A skipped call adds 1 and a drawing call stores 0. With skip count 2, calls 0 and 1
            // leave 1 and 2, call 2 draws and leaves 0, and call 3 gives 3 % 3 + 1 = 1 again.
            EXPECT_EQ(PlayerPrefs::GetInt(zunk::NameOf(c.event) + "SkipCount"),
                      c.drawn[call] ? 0 : static_cast<int>(call % (c.skipCount + 1)) + 1);
            // Despite its wording, this line is expected on the call that is let through, not on
            // the skipped ones.
            EXPECT_EQ(log->Contains("Have To Skip Ad " + std::to_string(c.skipCount) + " Times"),
                      c.drawn[call]);
            PlayerPrefs::CommitFrame();
            ReopenStore();
        }
    }
}

// The calls are interleaved on purpose. GameComplete runs through 1, 0, 1 and GameFail through 1,
// 2, 0; a shared counter would break both sequences.
TEST_F(AdEventChoiceTest, SkipCountersOfEventsAreSeparateAndCarryOverANewSkipCount) {
    AdvertisementEvent complete = MakeEvent(E::GameComplete, 1, {{T::Admob, 100}});
    AdvertisementEvent fail = MakeEvent(E::GameFail, 2, {{T::UnityAd, 100}});
    EXPECT_EQ(complete.GetRandomAdTypeShownThisTime(), T::NONE);
    EXPECT_EQ(complete.GetRandomAdTypeShownThisTime(), T::Admob);
    EXPECT_EQ(fail.GetRandomAdTypeShownThisTime(), T::NONE);
    EXPECT_EQ(complete.GetRandomAdTypeShownThisTime(), T::NONE);
    EXPECT_EQ(fail.GetRandomAdTypeShownThisTime(), T::NONE);
    EXPECT_EQ(fail.GetRandomAdTypeShownThisTime(), T::UnityAd);
    EXPECT_EQ(PlayerPrefs::GetInt("GameCompleteSkipCount"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("GameFailSkipCount"), 0);

    // A counter above a new, smaller skip count is reset by the next call, which draws.
    PlayerPrefs::SetInt("GamePauseSkipCount", 5);
    AdvertisementEvent pause = MakeEvent(E::GamePause, 2, {{T::Vungle, 100}});
    EXPECT_EQ(pause.GetRandomAdTypeShownThisTime(), T::Vungle);
    EXPECT_EQ(PlayerPrefs::GetInt("GamePauseSkipCount"), 0);
    // The reset put the counter at 0, so a normal cycle begins again and this call is skipped.
    EXPECT_EQ(pause.GetRandomAdTypeShownThisTime(), T::NONE);

    // Events that are not in the table share one counter.
    AdvertisementEvent a = MakeEvent(E::Default, 1, {{T::Admob, 100}});
    AdvertisementEvent b = MakeEvent(E::Default, 1, {{T::Admob, 100}});
    // RawName takes no part in the key. The call on a raises the shared counter to 1, so the first
    // call on b is already let through; with separate counters b would answer NONE.
    a.RawName = "Shop";
    b.RawName = "Garage";
    EXPECT_EQ(a.GetRandomAdTypeShownThisTime(), T::NONE);
    EXPECT_EQ(b.GetRandomAdTypeShownThisTime(), T::Admob);
    EXPECT_EQ(PlayerPrefs::GetInt("DefaultSkipCount"), 0);
}

TEST_F(AdEventChoiceTest, EventThatCannotDrawYieldsNoneAfterItsSkipStage) {
    struct Case {
        const char* name;
        std::vector<std::pair<T, int>> entries;
    } cases[] = {
        {"no entries", {}},
        {"every share 0", {{T::Admob, 0}, {T::Vungle, 0}}},
        {"negative shares", {{T::Admob, -10}, {T::Vungle, 5}}},
    };
    // Both calls answer NONE, so the result cannot tell a skipped call from an empty draw. The
    // counter can: 1 after the skip, 0 after the call that was let through. The negative case sums
    // to -10 + 5 = -5, which leaves no number to draw.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdvertisementEvent e = MakeEvent(E::GamePause, 1, c.entries);
        PlayerPrefs::SetInt("GamePauseSkipCount", 0);
        EXPECT_EQ(e.GetRandomAdTypeShownThisTime(), T::NONE);
        EXPECT_EQ(PlayerPrefs::GetInt("GamePauseSkipCount"), 1);
        EXPECT_EQ(e.GetRandomAdTypeShownThisTime(), T::NONE);
        EXPECT_EQ(PlayerPrefs::GetInt("GamePauseSkipCount"), 0) << "let through, then nothing drawn";
    }
}

TEST_F(AdEventChoiceTest, IconAdAloneIsNeverTheAnswer) {
    AdvertisementEvent e = MakeEvent(E::SelectionScene, 1, {{T::IconAd, 100}});
    EXPECT_TRUE(e.TestExistenceOfAdvertisement(T::IconAd));
    EXPECT_EQ(e.GetRandomAdTypeShownThisTime(), T::NONE);
    EXPECT_FALSE(log->Contains("Selection Screen None")) << "skipped before the draw";
    EXPECT_EQ(e.GetRandomAdTypeShownThisTime(), T::NONE);
    // The log was not cleared between the two calls, so a count of 1 belongs to the second call
    // alone.
    EXPECT_EQ(log->Count("Selection Screen None"), 1) << "let through by the skip stage";
    EXPECT_FALSE(log->Contains("Advertisement IconAd"));
    EXPECT_EQ(e.Advertisements[0].RandomRangeEnd, 100) << "ranges untouched";

    // Listed with a share of 0, the icon ad still counts as present.
    EXPECT_TRUE(MakeEvent(E::GameStart, 0, {{T::Admob, 100}, {T::IconAd, 0}})
                    .TestExistenceOfAdvertisement(T::IconAd));
    EXPECT_FALSE(MakeEvent(E::GameStart, 0, {{T::Admob, 100}}).TestExistenceOfAdvertisement(T::IconAd));
}

TEST_F(AdEventChoiceTest, IconAdHitRedrawsUntilANetworkIsHit) {
    AdvertisementEvent e = MakeEvent(E::GameStart, 0, {{T::IconAd, 50}, {T::Admob, 50}});
    engine::Random::Seed(11);
    int callsWithRedraw = 0;
    for (int i = 0; i < 400; ++i) {
        log->Clear();
        ASSERT_EQ(e.GetRandomAdTypeShownThisTime(), T::Admob);
        int redraws = log->Count("Was Selection Icon Ad, Looping Again");
        // Passes that hit the icon ad write no number line, so one call leaves one such line
        // however often it redraws. Two redraws give three "Advertisement IconAd" lines.
        EXPECT_EQ(log->Count("Random Number Was "), 1);
        EXPECT_EQ(log->Count("Advertisement IconAd"), redraws + 1) << "every pass walks the icon entry first";
        if (redraws > 0) ++callsWithRedraw;
    }
    // The first number is below 50 in half of the calls, and each of those has at least one
    // redraw.
    EXPECT_NEAR(callsWithRedraw / 400.0, 0.5, 0.08);

    // With a skip count the redraw goes through the skip stage again, which skips it.
    engine::Random::Seed(SeedDrawing(10, 100));
    AdvertisementEvent skipping = MakeEvent(E::GamePause, 1, {{T::IconAd, 50}, {T::Admob, 50}});
    // The stored 1 lets this call through and resets the counter to 0. The number 10 then hits the
    // icon ad's range 0 to 50, and the redraw meets the skip stage with 0, which answers NONE and
    // stores 1.
    PlayerPrefs::SetInt("GamePauseSkipCount", 1);
    EXPECT_EQ(skipping.GetRandomAdTypeShownThisTime(), T::NONE);
    EXPECT_EQ(PlayerPrefs::GetInt("GamePauseSkipCount"), 1);
}

// Only icon ads can be drawn while other entries exist: a redraw could never end on a network,
// so the draw ends with the answer of an icon-only event.
TEST_F(AdEventChoiceTest, RedrawEndsWhenOnlyIconAdsCanBeDrawn) {
    struct Case {
        const char* name;
        int skipCount;
        std::vector<std::pair<T, int>> entries;
    } cases[] = {
        {"icon 100, network 0", 0, {{T::IconAd, 100}, {T::Admob, 0}}},
        {"network 0 first", 0, {{T::UnityAd, 0}, {T::IconAd, 10}}},
        {"two icon entries", 0, {{T::IconAd, 60}, {T::IconAd, 40}}},
        {"with a skip count", 1, {{T::IconAd, 100}, {T::Vungle, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdvertisementEvent e = MakeEvent(E::GameComplete, c.skipCount, c.entries);
        PlayerPrefs::SetInt("GameCompleteSkipCount", c.skipCount);  // the next call is let through
        for (int i = 0; i < 20; ++i) {
            log->Clear();
            // A call that is let through sets the counter back to 0. Without this line, every
            // other pass of the case with skip count 1 would be skipped and would not log
            // "Selection Screen None".
            PlayerPrefs::SetInt("GameCompleteSkipCount", c.skipCount);
            EXPECT_EQ(e.GetRandomAdTypeShownThisTime(), T::NONE);
            EXPECT_EQ(log->Count("Selection Screen None"), 1);
            EXPECT_EQ(log->Count("Was Selection Icon Ad, Looping Again"), 0);
        }
    }
}

TEST_F(AdEventChoiceTest, HandlerAsksTheEventOfTheTypeOrAnswersNone) {
    // The settings are written before GetInstance, so the handler holds these two events. Their
    // names differ just in letter case, and the first in the document answers, AppLovin rather
    // than Admob.
    adtest::AdSettingsTest::WriteLocalCopy(adtest::Doc(
        R"(<Advertisement Name="GamePause"><AdvertisementType Name="AppLovin"><Percentage>10</Percentage></AdvertisementType></Advertisement>
           <Advertisement Name="gamepause"><AdvertisementType Name="Admob"><Percentage>10</Percentage></AdvertisementType></Advertisement>)"));
    zunk::AdvertisementHandler* handler = zunk::AdvertisementHandler::GetInstance();
    ASSERT_NE(handler, nullptr);
    log->Clear();
    EXPECT_EQ(handler->GetAdTypeToShowAtAdEvent(E::GamePause), T::AppLovin) << "the first event of the type";
    EXPECT_TRUE(log->Contains("Get Ad Type GamePause"));
    EXPECT_EQ(handler->GetAdTypeToShowAtAdEvent(E::GameplayExitDialogue), T::NONE);
    EXPECT_TRUE(
        log->Contains("No Ad Event With Type GameplayExitDialogue Added. Please Ad One(If Required)"));
    EXPECT_EQ(handler->GetAdvertisementEventWithType(E::GameplayExitDialogue), nullptr);
    // Compares addresses: the handler returns a pointer to its own list element, not to a copy.
    EXPECT_EQ(handler->GetAdvertisementEventWithType(E::GamePause), &handler->AdEvents[0]);
}

}  // namespace
