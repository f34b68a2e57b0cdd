#include <climits>

#include "RewardsFixture.h"
#include "ads/AdInitializer.h"
#include "frame/ProductInfo.h"
#include "game/scenes/SceneBuilders.h"
#include "platform/core/Time.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "rewards/DailyRewardDialogueHandler.h"
#include "rewards/DailyRewardUI.h"

using engine::GameObject;
using engine::PlayerPrefs;
using zunk::DailyRewardDialogueHandler;

namespace {

class DailyRewardsTest : public RewardsTest {
protected:
    // A menu scene's start: the check and, when it opens, the dialog's first frame.
    DailyRewardDialogueHandler* OpenMenu() {
        zunk::scenes::AddDailyRewards();
        rt->Step();
        rt->Step();
        return Dialog();
    }
    static DailyRewardDialogueHandler* Dialog() {
        GameObject* go = GameObject::Find("DailyRewardDialogue");
        return go ? go->GetComponent<DailyRewardDialogueHandler>() : nullptr;
    }
    static bool Shown(const char* path) { return GameObject::Find(path) != nullptr; }
    static std::string Heading(DailyRewardDialogueHandler& dialog, int day) {
        return dialog.Rewards[static_cast<std::size_t>(day)].UI->Heading->text;
    }
    static bool Press(const char* button) {
        return engine::EventSystem::Click(*GameObject::Find(button)->GetComponent<engine::Button>());
    }
    // The claim button pressed, and the frame it ends.
    void Claim() {
        ASSERT_TRUE(Press("DailyRewardDialogue/Window/ClaimButton"));
        rt->Step();
    }
    // Stores a claim made `hoursAgo`, on day `next` of the cycle.
    static void ClaimedBefore(double hoursAgo, int next) {
        PlayerPrefs::SetString("LastSavedTime", engine::Clock::Now().AddHours(-hoursAgo).ToString());
        PlayerPrefs::SetInt("NextDailyRewardToShowIndex", next);
    }
};

TEST_F(DailyRewardsTest, TheFirstRunOpensTheDialogOnDayOne) {
    DailyRewardDialogueHandler* dialog = OpenMenu();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->Rewards.size(), 7u);
    EXPECT_EQ(dialog->CurrentDailyRewardToShowIndex, 0);
    EXPECT_EQ(Heading(*dialog, 0), "Today");
    EXPECT_EQ(Heading(*dialog, 1), "Day 2");
    EXPECT_EQ(Heading(*dialog, 6), "Day 7");
    EXPECT_TRUE(Shown("DailyRewardDialogue/Window/ClaimButton"));
    EXPECT_FALSE(Shown("DailyRewardDialogue/Window/NoClaim"));
    EXPECT_EQ(Pref("NextDailyRewardToShowIndex"), 0);
    EXPECT_EQ(Pref("DailyRewardToShowNow"), 0);
    EXPECT_TRUE(zunk::AdInitializer::DailyRewardCheck);
}

TEST_F(DailyRewardsTest, AClaimPaysStoresTheTimeAndClosesTheDialog) {
    OpenMenu();
    engine::Time::SetTimeScale(0.1f);
    Claim();
    EXPECT_EQ(Pref("TotalCoins"), 100);
    EXPECT_EQ(Text("LastSavedTime"), engine::Clock::Now().ToString());
    EXPECT_EQ(Pref("NextDailyRewardToShowIndex"), 1);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// However fast the player taps, one day pays once: twice in a frame, or again before it closes.
TEST_F(DailyRewardsTest, TheClaimButtonPaysOnce) {
    DailyRewardDialogueHandler* dialog = OpenMenu();
    ASSERT_TRUE(Press("DailyRewardDialogue/Window/ClaimButton"));
    Press("DailyRewardDialogue/Window/ClaimButton");
    dialog->ClaimDailyReward();
    rt->Step();
    EXPECT_EQ(Pref("TotalCoins"), 100);
    EXPECT_EQ(Pref("NextDailyRewardToShowIndex"), 1);
}

// The menu behind the dialog cannot be pressed until it is gone.
TEST_F(DailyRewardsTest, TheMenuWaitsBehindTheDialog) {
    zunk::scenes::BuildMainMenu();
    rt->Step();
    rt->Step();
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_FALSE(Press("StartButton"));
    Press("DailyRewardDialogue/Window/CloseButton");
    rt->Step();
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(Pref("TotalCoins"), 0);
}

// How long after a claim the next start finds a reward due: strictly more than the waiting hours.
TEST_F(DailyRewardsTest, TheNextRewardIsDueOnlyAfterTheWaitingHours) {
    struct Case {
        double hoursLater;
        bool due;
    };
    for (const Case c : {Case{23.0, false}, Case{24.0, false}, Case{25.0, true}}) {
        SCOPED_TRACE(c.hoursLater);
        Relaunch(0);
        PlayerPrefs::SetString("LastSavedTime", "");
        OpenMenu();
        Claim();
        Relaunch(c.hoursLater);
        DailyRewardDialogueHandler* dialog = OpenMenu();
        EXPECT_EQ(dialog != nullptr, c.due);
        EXPECT_EQ(Pref("DailyRewardToShowNow"), c.due ? 1 : -1);
        if (dialog) {
            EXPECT_EQ(Heading(*dialog, 1), "Today");
            EXPECT_TRUE(Shown("RewardCells/DailyRewardCell/Claimed"));
            Claim();
            EXPECT_EQ(Pref("TotalDiamonds"), 5);
        }
        Relaunch(0);
        PlayerPrefs::SetInt("TotalCoins", 0);
        PlayerPrefs::SetInt("TotalDiamonds", 0);
    }
}

TEST_F(DailyRewardsTest, WhenNothingIsDueTheDialogCountsDownToTheNextReward) {
    Settings().AlwaysShowDailyRewardOnStart = true;
    ClaimedBefore(23.0, 1);
    DailyRewardDialogueHandler* dialog = OpenMenu();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->CurrentDailyRewardToShowIndex, -1);
    EXPECT_TRUE(Shown("DailyRewardDialogue/Window/NoClaim"));
    EXPECT_FALSE(Shown("DailyRewardDialogue/Window/ClaimButton"));
    EXPECT_EQ(dialog->TimeDisplay->text, "00:59:59");
    EXPECT_NE(Heading(*dialog, 1), "Today");
    // A claim now pays nothing.
    dialog->ClaimDailyReward();
    EXPECT_EQ(Pref("TotalCoins") + Pref("TotalDiamonds"), 0);
    // Left open until the countdown ends, the dialog turns claimable: an hour, not more.
    rt->RunFor(3590.0);
    EXPECT_EQ(dialog->CurrentDailyRewardToShowIndex, -1);
    EXPECT_EQ(dialog->TimeDisplay->text, "00:00:09");
    rt->RunFor(11.0);
    EXPECT_EQ(dialog->CurrentDailyRewardToShowIndex, 1);
    EXPECT_TRUE(Shown("DailyRewardDialogue/Window/ClaimButton"));
    EXPECT_EQ(Heading(*dialog, 1), "Today");
}

// Only the hours of the day show; whole days are dropped.
TEST_F(DailyRewardsTest, TheCountdownDropsWholeDays) {
    Settings().HoursToCheckBeforeNextReward = 48.0f;
    Settings().AlwaysShowDailyRewardOnStart = true;
    ClaimedBefore(0.0, 1);
    DailyRewardDialogueHandler* dialog = OpenMenu();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->TimeDisplay->text.substr(0, 3), "23:");
}

TEST_F(DailyRewardsTest, AfterTheLastDayTheCycleStartsAgain) {
    ClaimedBefore(25.0, 6);
    DailyRewardDialogueHandler* dialog = OpenMenu();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Heading(*dialog, 6), "Today");
    Claim();
    // Day 7 pays three nitro boosts.
    EXPECT_EQ(Pref("Product0"), 3);
    EXPECT_EQ(Pref("NextDailyRewardToShowIndex"), 0);
    Relaunch(25.0);
    dialog = OpenMenu();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Heading(*dialog, 0), "Today");
    Claim();
    EXPECT_EQ(Pref("TotalCoins"), 100);
}

// A stored time the reward rules cannot trust: unreadable, or later than now (the clock was set
// back, or the text is damaged). Unreadable makes a reward due; a future time is not due, and
// the wait counts from now instead, so the player is never locked out for longer than one wait.
TEST_F(DailyRewardsTest, AStoredTimeThatCannotBeTrusted) {
    struct Case {
        const char* name;
        std::string stored;
        bool due;
    };
    const Case cases[] = {
        {"unreadable", "not a time", true},
        {"broken bytes", "\xff\xfe 12:00", true},
        {"an hour ahead", Start().AddHours(1).ToString(), false},
        {"far ahead", "12/31/9999 23:59:59", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Relaunch(0);
        PlayerPrefs::SetString("LastSavedTime", c.stored);
        PlayerPrefs::SetInt("NextDailyRewardToShowIndex", 2);
        engine::LogCapture log;
        EXPECT_EQ(OpenMenu() != nullptr, c.due);
        EXPECT_TRUE(log.Contains("Daily rewards: the stored LastSavedTime"));
        EXPECT_EQ(Pref("DailyRewardToShowNow"), c.due ? 2 : -1);
        if (!c.due) {
            EXPECT_EQ(Text("LastSavedTime"), engine::Clock::Now().ToString());
            Relaunch(24.5);
            EXPECT_NE(OpenMenu(), nullptr);
            EXPECT_EQ(Pref("DailyRewardToShowNow"), 2);
        }
    }
}

TEST_F(DailyRewardsTest, AMenuLoadedAgainInTheSameRunDoesNotCheckAgain) {
    ClaimedBefore(1.0, 1);
    EXPECT_EQ(OpenMenu(), nullptr);
    ClaimedBefore(30.0, 1);
    EXPECT_EQ(OpenMenu(), nullptr);
}

TEST_F(DailyRewardsTest, ClosingWithoutClaimingChangesNothingAndTheNextRunAsksAgain) {
    OpenMenu();
    Press("DailyRewardDialogue/Window/CloseButton");
    rt->Step();
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(Text("LastSavedTime"), "");
    EXPECT_EQ(Pref("TotalCoins"), 0);
    Relaunch(0.1);
    EXPECT_NE(OpenMenu(), nullptr);
}

TEST_F(DailyRewardsTest, WithDailyRewardsOffNothingIsCheckedOrWritten) {
    Settings().DailyRewards = false;
    EXPECT_EQ(OpenMenu(), nullptr);
    EXPECT_EQ(GameObject::Find("DailyRewards"), nullptr);
    EXPECT_FALSE(PlayerPrefs::HasKey("NextDailyRewardToShowIndex"));
    EXPECT_FALSE(PlayerPrefs::HasKey("DailyRewardToShowNow"));
}

// An item day pays even an item the player owns for good; a count at the 32-bit maximum stays
// there, with an error, instead of wrapping.
TEST_F(DailyRewardsTest, AnItemDayRaisesTheCountAndStopsAtTheMaximum) {
    struct Case {
        int stored;
        int expected;
        bool error;
    };
    for (const Case c : {Case{0, 1, false}, Case{5, 6, false}, Case{INT_MAX, INT_MAX, true}}) {
        SCOPED_TRACE(c.stored);
        Relaunch(25.0);
        PlayerPrefs::SetInt("Product1", c.stored);
        ClaimedBefore(25.0, 3);  // day 4: a repair kit
        engine::LogCapture log;
        OpenMenu();
        Claim();
        EXPECT_EQ(Pref("Product1"), c.expected);
        EXPECT_EQ(log.Contains("would pass 2147483647; the count stops there"), c.error);
        EXPECT_EQ(Pref("NextDailyRewardToShowIndex"), 4);
    }
}

TEST_F(DailyRewardsTest, ABalanceAtTheMaximumStaysThere) {
    PlayerPrefs::SetInt("TotalCoins", INT_MAX - 50);
    engine::LogCapture log;
    OpenMenu();
    Claim();
    EXPECT_EQ(Pref("TotalCoins"), INT_MAX);
    EXPECT_GT(log.CountErrors(), 0);
    EXPECT_EQ(Pref("NextDailyRewardToShowIndex"), 1);
}

// The claim, its payment and the next day land in the store in the same commit.
TEST_F(DailyRewardsTest, AClaimIsOneCommit) {
    OpenMenu();
    PlayerPrefs::CommitFrame();
    ASSERT_EQ(PlayerPrefs::PendingWrites(), 0u);
    ASSERT_TRUE(Press("DailyRewardDialogue/Window/ClaimButton"));
    EXPECT_EQ(PlayerPrefs::PendingWrites(), 3u);  // the time, the next day, the coins
    rt->Step();
    EXPECT_EQ(PlayerPrefs::PendingWrites(), 0u);
    Relaunch(0);
    EXPECT_EQ(Pref("TotalCoins"), 100);
    EXPECT_EQ(Pref("NextDailyRewardToShowIndex"), 1);
}

TEST_F(DailyRewardsTest, AnUnusableWaitingTimeFallsBackToADay) {
    for (float hours : {-1.0f, 1.0e9f, std::numeric_limits<float>::quiet_NaN()}) {
        Settings().HoursToCheckBeforeNextReward = hours;
        engine::LogCapture log;
        EXPECT_EQ(DailyRewardDialogueHandler::WaitingHours(), 24.0f);
        EXPECT_TRUE(log.Contains("HoursToCheckBeforeNextReward"));
    }
}

}  // namespace
