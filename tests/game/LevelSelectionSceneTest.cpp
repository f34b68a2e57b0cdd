// The level selection of the shipped game as a player meets it on a first run.
#include <gtest/gtest.h>

#include "ShippedGameFixture.h"
#include "platform/prefs/PlayerPrefs.h"

namespace gametest {
namespace {

using engine::PlayerPrefs;

// A locked level takes no click: nothing is chosen and the screen stays; the open one plays.
TEST_F(ShippedGameTest, ALockedLevelTakesNoClick) {
    ASSERT_TRUE(RunUntilScene("MainMenu_TB"));
    app_.Step();
    ASSERT_TRUE(Click("StartButton"));
    ASSERT_TRUE(RunUntilScene("LevelSelection"));
    app_.Step();
    for (const char* locked : {"Level2Button", "Level10Button"}) {
        EXPECT_FALSE(Click(locked)) << locked;
        app_.Step();
    }
    EXPECT_FALSE(PlayerPrefs::HasKey("SelectedLevel"));
    EXPECT_EQ(PlayerPrefs::GetString("ZUNKSceneToLoadName"), "LevelSelection");
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "LevelSelection");

    ASSERT_TRUE(Click("Level1Button"));
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedLevel", -1), 0);
    EXPECT_TRUE(RunUntilScene("Gameplay"));
}

}  // namespace
}  // namespace gametest
