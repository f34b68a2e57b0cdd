// The main menu's ad hooks in the shipped scenes, with the ad controller the start scene creates:
// the game-start ad once the controller is ready, and coins for a rewarded video.
#include <gtest/gtest.h>

#include <string>

#include "ShippedGameFixture.h"
#include "ads/AdInitializer.h"
#include "frame/ZUNKApplication.h"
#include "platform/adsdk/AdSandbox.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Log.h"

namespace gametest {
namespace {

using engine::PlayerPrefs;
using engine::adsdk::AdSandbox;
using engine::adsdk::ShowResult;

class MenuAdSceneTest : public ShippedGameTest {
protected:
    // The main menu with the rewarded video loaded, so the offer shows.
    void MenuWithVideoReady() {
        ASSERT_TRUE(RunUntilScene("MainMenu_TB"));
        app_.RunFor(2.0);
        ASSERT_TRUE(Shown("FreeCoinsButton"));
    }

    engine::LogCapture log_;
};

// The start scene's controller starts the networks; each main menu then asks for its game-start
// ad once, and stops asking.
TEST_F(MenuAdSceneTest, EachMainMenuAsksForTheGameStartAdOnceTheControllerIsReady) {
    ASSERT_TRUE(RunUntilScene("MainMenu_TB"));
    app_.RunFor(3.0);
    EXPECT_TRUE(log_.Contains("All Ads Are Loaded"));
    EXPECT_EQ(log_.Count("Game start"), 1);
    EXPECT_EQ(log_.Count("Trying To Show AdGameStart"), 1);

    zunk::ZUNKApplication::LoadLevel("MainMenu");
    ASSERT_TRUE(RunUntilScene("MainMenu"));
    app_.RunFor(3.0);
    EXPECT_EQ(log_.Count("Game start"), 2);
}

// Until Unity Ads has the rewarded video, the offer stays hidden and cannot be pressed.
TEST_F(MenuAdSceneTest, TheOfferShowsOnlyWhileARewardedVideoIsReady) {
    AdSandbox::SetFill("unityad", false);
    ASSERT_TRUE(RunUntilScene("MainMenu_TB"));
    app_.RunFor(3.0);
    EXPECT_FALSE(Shown("FreeCoinsButton"));
    EXPECT_FALSE(Click("FreeCoinsButton"));
    AdSandbox::SetFill("unityad", true);
    app_.RunFor(2.5);
    EXPECT_TRUE(Shown("FreeCoinsButton"));
}

// Only a video watched to the end pays, and the balance on screen follows.
TEST_F(MenuAdSceneTest, AVideoPaysOnlyWhenWatchedToTheEnd) {
    struct Case {
        ShowResult outcome;
        const char* line;
        int coins;
        bool onScreen;
    };
    const Case cases[] = {
        {ShowResult::Finished, "The ad was successfully shown.", 1000, true},
        {ShowResult::Skipped, "The ad was skipped before reaching the end.", 0, true},
        {ShowResult::Failed, "The ad failed to be shown.", 0, false},
        {ShowResult::Finished, "The ad was successfully shown.", 1000, true},
    };
    MenuWithVideoReady();
    int balance = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        AdSandbox::SetVideoOutcome("unityad", c.outcome);
        app_.RunFor(1.5);  // the next video loads under the new outcome
        log_.Clear();
        ASSERT_TRUE(Click("FreeCoinsButton"));
        app_.Step();
        EXPECT_EQ(Shown("UnityAdsVideoAd"), c.onScreen);
        if (c.onScreen) {
            EXPECT_FALSE(Shown("FreeCoinsButton"));  // no second video over the first
        }
        app_.RunFor(4.0);
        EXPECT_EQ(log_.Count(c.line), 1);
        balance += c.coins;
        EXPECT_EQ(PlayerPrefs::GetInt("TotalCoins"), balance);
        EXPECT_EQ(TextOf("CoinsCount"), std::to_string(balance));
    }
}

// Closing the video early is a skip: nothing paid.
TEST_F(MenuAdSceneTest, ClosingTheVideoEarlyPaysNothing) {
    MenuWithVideoReady();
    ASSERT_TRUE(Click("FreeCoinsButton"));
    app_.Step();
    ASSERT_TRUE(Click("UnityAdsVideoAd/Close"));
    app_.RunFor(1.0);
    EXPECT_TRUE(log_.Contains("The ad was skipped before reaching the end."));
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCoins"), 0);
}

// A double tap plays one video and pays for it once.
TEST_F(MenuAdSceneTest, TwoPressesInOneFramePlayOneVideoAndPayOnce) {
    MenuWithVideoReady();
    EXPECT_TRUE(Click("FreeCoinsButton"));
    Click("FreeCoinsButton");
    app_.RunFor(5.0);
    EXPECT_EQ(log_.Count("The ad was successfully shown."), 1);
    EXPECT_EQ(log_.Count("The ad failed to be shown."), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCoins"), 1000);
}

// Coins earned on one menu are on the balance of the next.
TEST_F(MenuAdSceneTest, TheRewardOutlivesTheMenuItWasEarnedIn) {
    MenuWithVideoReady();
    ASSERT_TRUE(Click("FreeCoinsButton"));
    app_.RunFor(4.0);
    zunk::ZUNKApplication::LoadLevel("MainMenu");
    ASSERT_TRUE(RunUntilScene("MainMenu"));
    app_.Step();
    EXPECT_EQ(TextOf("CoinsCount"), "1000");
}

// A dialogue the server switched on while the player is out of the menus (a slow server) is not
// put over the level selection or a level; it waits for the next main menu.
TEST_F(MenuAdSceneTest, AServerDialogueDecidedOutsideTheMenusWaitsForTheNextMainMenu) {
    ASSERT_TRUE(RunUntilScene("MainMenu_TB"));
    app_.RunFor(2.0);
    for (const char* scene : {"LevelSelection", "Gameplay"}) {
        SCOPED_TRACE(scene);
        zunk::ZUNKApplication::LoadLevel(scene);
        ASSERT_TRUE(RunUntilScene(scene));
        zunk::AdInitializer::InformationDialogueHeading = "Winter Cup";
        zunk::AdInitializer::WillShowInformationDialogue = true;
        app_.RunFor(1.0);
        EXPECT_FALSE(Shown("InformationDialogue"));
        EXPECT_TRUE(zunk::AdInitializer::WillShowInformationDialogue);
    }
    zunk::ZUNKApplication::LoadLevel("MainMenu_TB");
    ASSERT_TRUE(RunUntilScene("MainMenu_TB"));
    app_.RunFor(0.5);
    EXPECT_TRUE(Shown("InformationDialogue"));
    EXPECT_EQ(TextOf("InformationDialogueHeading"), "Winter Cup");
    EXPECT_FALSE(zunk::AdInitializer::WillShowInformationDialogue);
}

}  // namespace
}  // namespace gametest
