/*
 * Presses the buttons of the gameplay screens and calls the class-wide outcome methods, then
 * checks which screen is up, the time scale, the stored progress, the ads asked for and the scene
 * that loads next. The fixture builds a level and runs it for 1 s, so each test starts with the
 * screens hidden and the countdown still to come. The last test works without a scene and covers
 * calls made while no handler exists.
 */
#include "LevelSceneFixture.h"

using namespace engine;
using leveltest::LevelTest;

namespace {

class GameplayScreensTest : public LevelTest {
protected:
    // Since SetUp also builds the level, the tests that loop over cases get a whole new scene from
    // TearDown followed by SetUp. The 1 s stops short of the countdown at 1.5 s.
    void SetUp() override {
        LevelTest::SetUp();
        BuildLevel();
        RunSeconds(1.0);
    }
};

TEST_F(GameplayScreensTest, ScreensFoundByNameAreHiddenAtStart) {
    EXPECT_EQ(zunk::GameplayScreensHandler::Instance.get(), screens);
    EXPECT_EQ(screens->PauseScreen.get(), pauseScreen);
    EXPECT_EQ(screens->GCScreen.get(), completeScreen);
    EXPECT_EQ(screens->GFScreen.get(), failScreen);
    EXPECT_FALSE(pauseScreen->activeSelf());
    EXPECT_FALSE(completeScreen->activeSelf());
    EXPECT_FALSE(failScreen->activeSelf());
}

TEST_F(GameplayScreensTest, PauseTwiceAsksForOneAdAndResumeRestoresPlay) {
    screens->PauseButtonPressed();
    screens->PauseButtonPressed();
    EXPECT_TRUE(pauseScreen->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.01f);
    // The second press finds the screen already up and must do nothing, so one ad request is
    // logged, not two.
    EXPECT_EQ(Count("Trying To Show AdGamePause"), 1);

    // While paused the countdown (due at 1.5 s) is stretched a hundredfold.
    RunSeconds(2.0);
    // At a scale of 0.01 the 2 s of frames add 0.02 s to the scene's 1.0 s, still short of 1.5 s.
    // After the resume one more second brings it to about 2.02 s and the countdown shows.
    EXPECT_FALSE(countDown->activeSelf());

    screens->ResumeButtonPressed();
    EXPECT_FALSE(pauseScreen->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    RunSeconds(1.0);
    EXPECT_TRUE(countDown->activeSelf());
    // Resuming with no pause screen up leaves the scale at 1.
    screens->ResumeButtonPressed();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(GameplayScreensTest, RestartAndHomeLoadTheirScenesThroughTheLoadingScene) {
    struct Case {
        const char* button;
        const char* scene;
        int homeAds;
    };
    const Case cases[] = {{"RestartButtonPressed", "Gameplay", 0},
                          {"HomeButtonPressed", "LevelSelection", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        TearDown();
        SetUp();
        // Both buttons are pressed from the pause screen, so the time scale is 0.01 at that
        // moment. It must be back at 1 at once, or the loading scene would run a hundredfold
        // slower.
        screens->PauseButtonPressed();
        CallMethod(*screens, c.button);
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
        EXPECT_EQ(PlayerPrefs::GetString("ZUNKSceneToLoadName"), c.scene);
        EXPECT_EQ(Count("Trying To Show AdGameplayHome"), c.homeAds);
        // The target's name is stored first and the loading scene is entered on the next step;
        // that scene then reads the name and loads the target. Both Instance references must be
        // empty afterwards, so that no call reaches objects of the old scene.
        rt->Step();
        EXPECT_EQ(SceneManager::GetActiveSceneName(), "ZUNKInGameLoadingAnimated");
        ASSERT_TRUE(RunUntilScene(c.scene));
        EXPECT_EQ(zunk::GameController::Instance.get(), nullptr) << "the old scene is gone";
        EXPECT_EQ(zunk::GameplayScreensHandler::Instance.get(), nullptr);
    }
}

TEST_F(GameplayScreensTest, NextLevelMovesOnExceptOnTheLastLevel) {
    struct Case {
        int selected, total, next;
    };
    // Levels count from 0, so of 10 the last is 9: 8 moves on to 9, and 9 stays and is played
    // again. With a stored total of 0 there is no next level and 0 stays.
    const Case cases[] = {{0, 10, 1}, {3, 10, 4}, {8, 10, 9}, {9, 10, 9}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.selected) + " of " + std::to_string(c.total));
        TearDown();
        SetUp();
        PlayerPrefs::SetInt("SelectedLevel", c.selected);
        PlayerPrefs::SetInt("TotalLevels", c.total);
        screens->NextLevelButtonPressed();
        EXPECT_EQ(PlayerPrefs::GetInt("SelectedLevel"), c.next);
        EXPECT_EQ(PlayerPrefs::GetString("ZUNKSceneToLoadName"), "Gameplay");
        ASSERT_TRUE(RunUntilScene("Gameplay"));
    }
}

TEST_F(GameplayScreensTest, CompletingTheNewestUnlockedLevelUnlocksTheNext) {
    struct Case {
        int selected, unlocked, total, after;
    };
    // The count goes up by one when selected + 1 equals it and it is below the total: 2 with 3
    // unlocked gives 4, while 1 with 3 unlocked is a replay and leaves 3. 9 with all 10 unlocked
    // stays at 10, and a count of 0 is not raised by level 0.
    const Case cases[] = {
        {0, 1, 10, 2}, {2, 3, 10, 4}, {1, 3, 10, 3}, {9, 10, 10, 10}, {8, 9, 10, 10}, {0, 0, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.selected) + ", " + std::to_string(c.unlocked) + " unlocked");
        TearDown();
        SetUp();
        PlayerPrefs::SetInt("SelectedLevel", c.selected);
        PlayerPrefs::SetInt("UnlockedLevelsCount", c.unlocked);
        PlayerPrefs::SetInt("TotalLevels", c.total);
        zunk::GameplayScreensHandler::LevelDidCompleted();
        EXPECT_TRUE(completeScreen->activeSelf());
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.01f);
        EXPECT_EQ(PlayerPrefs::GetInt("UnlockedLevelsCount"), c.after);
        // The count has just gone up, so showing the screen again must neither raise it further
        // nor ask for a second ad.
        zunk::GameplayScreensHandler::ShowLevelCompleteScreen();
        EXPECT_EQ(PlayerPrefs::GetInt("UnlockedLevelsCount"), c.after)
            << "a shown screen unlocks nothing more";
        EXPECT_EQ(Count("Trying To Show AdGameComplete"), 1);
    }
}

TEST_F(GameplayScreensTest, WithTheCardGiftTheCompletionScreenWaitsForTheGift) {
    PlayerPrefs::SetInt("SelectedLevel", 0);
    PlayerPrefs::SetInt("UnlockedLevelsCount", 1);
    PlayerPrefs::SetInt("TotalLevels", 10);
    screens->GiveCardOnLevelComplete = true;
    zunk::GameplayScreensHandler::LevelDidCompleted();
    EXPECT_TRUE(cardScreen->activeSelf());
    EXPECT_FALSE(completeScreen->activeSelf());
    // The unlock belongs to the completion screen and not to the gift, so the count is still 1
    // while the card is up and turns 2 when the gift has been given.
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockedLevelsCount"), 1);
    screens->GiftDidGivenNonStatic();
    EXPECT_EQ(CountLines("Gift Did Given Non Static"), 1);
    EXPECT_FALSE(cardScreen->activeSelf());
    EXPECT_TRUE(completeScreen->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockedLevelsCount"), 2);
}

TEST_F(GameplayScreensTest, HandlersFailureScreenShowsOnceAtTheScreensTimeScale) {
    screens->LevelDidFailedNonStatic();
    screens->LevelDidFailedNonStatic();
    EXPECT_TRUE(failScreen->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.01f);
    EXPECT_EQ(Count("Trying To Show AdGameFail"), 1);
}

TEST(GameplayScreensWithoutScene, ClassWideCallsWithoutAHandlerAreLoggedErrors) {
    // Clears a handler that an earlier test may have left in the static Instance, so that the
    // three calls find none. Each must log one error and return without touching a null handler.
    TypeRegistry::ResetClassState();
    Runtime rt;
    LogCapture log;
    zunk::GameplayScreensHandler::LevelDidCompleted();
    zunk::GameplayScreensHandler::ShowLevelCompleteScreen();
    zunk::GameplayScreensHandler::LevelDidFailed();
    EXPECT_EQ(log.CountErrors(), 3);
    // The time scale is shared by the whole process, so it is set to 1 for the tests that follow.
    Time::SetTimeScale(1.0f);
}

}  // namespace
