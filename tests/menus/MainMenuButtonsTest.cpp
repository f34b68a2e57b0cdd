/*
 * Drives the main menu's components without its scene: a test creates an object, adds
 * MainMenuButtons or MainMenuHandler, and either steps the runtime or calls a button method
 * directly. Results are read from the places the menu leaves them: the static display counter, the
 * scene names in PlayerPrefs, the list of opened URLs and the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdInitializer.h"
#include "frame/ZUNKApplication.h"
#include "menus/MainMenuButtons.h"
#include "menus/MainMenuHandler.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"
#include "support/FreshRuntime.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;

class MainMenuButtonsTest : public testsupport::FreshRuntimeTest {
protected:
    MainMenuButtonsTest() : FreshRuntimeTest("mainmenu") {}

    // One display of a main menu whose dialog is found by its name.
    bool DisplayShowsRateUs() {
        // The dialog has to exist before the menu starts, because the menu looks it up by name
        // during the step.
        GameObject* dialog = GameObject::Create("RateUsDialogue");
        GameObject* menu = GameObject::Create("Menu");
        menu->AddComponent<zunk::MainMenuButtons>();
        rt->Step();
        const bool shown = dialog->activeSelf();
        // Both objects go, and a further step completes their removal; otherwise the next display
        // could find this display's dialog by the same name.
        engine::Destroy(menu);
        engine::Destroy(dialog);
        rt->Step();
        return shown;
    }
};

// Never on a run's first menu; then on the 2nd, 4th, 7th, 10th... display.
TEST_F(MainMenuButtonsTest, RateUsShowsByTheRunsMenuDisplayCount) {
    // True stands at indexes 1, 3, 6 and 9, which are displays 2, 4, 7 and 10: after the 4th
    // display the gap is three.
    const std::vector<bool> expected = {false, true,  false, true, false, false,
                                        true,  false, false, true, false};
    for (std::size_t display = 0; display < expected.size(); ++display) {
        SCOPED_TRACE("display " + std::to_string(display + 1));
        EXPECT_EQ(zunk::ZUNKApplication::MainMenuDisplayCount, static_cast<int>(display));
        EXPECT_EQ(DisplayShowsRateUs(), expected[display]);
    }
}

TEST_F(MainMenuButtonsTest, WithoutADialogTheDisplayIsStillCounted) {
    // Starting from 1 makes this the 2nd display, one on which the dialog is due, so the menu has
    // to cope with finding none.
    zunk::ZUNKApplication::MainMenuDisplayCount = 1;
    GameObject::Create("Menu")->AddComponent<zunk::MainMenuButtons>();
    rt->Step();
    EXPECT_EQ(zunk::ZUNKApplication::MainMenuDisplayCount, 2);
}

TEST_F(MainMenuButtonsTest, GarageComesFirstUntilAVehicleWasEverChosen) {
    auto* menu = GameObject::Create("Menu")->AddComponent<zunk::MainMenuButtons>();
    menu->LoadLevelSelectionScene();
    EXPECT_EQ(PlayerPrefs::GetString("ZUNKSceneToLoadName"), "CarSelection");
    // Vehicle 0 is a real choice, so the test depends on the key being present and not on its
    // value being above zero.
    PlayerPrefs::SetInt("SelectedVehicleNum", 0);
    menu->LoadLevelSelectionScene();
    EXPECT_EQ(PlayerPrefs::GetString("ZUNKSceneToLoadName"), "LevelSelection");
}

TEST_F(MainMenuButtonsTest, StoresOpenedFromTheMenuReturnToIt) {
    auto* menu = GameObject::Create("Menu")->AddComponent<zunk::MainMenuButtons>();
    menu->StoreButtonPressed();
    EXPECT_EQ(PlayerPrefs::GetString("ZUNKSceneToLoadName"), "Store");
    menu->ProductsPurchaseButtonPressed();
    EXPECT_EQ(PlayerPrefs::GetString("ZUNKSceneToLoadName"), "ProductPurchase");
    EXPECT_EQ(PlayerPrefs::GetString("StoreBackScene"), "MainMenu_TB");
    EXPECT_EQ(PlayerPrefs::GetString("ProductBackScene"), "MainMenu_TB");
}

// The outside-link buttons reach the ad controller's own operations.
TEST_F(MainMenuButtonsTest, RateUsOpensTheStorePageThroughTheAdController) {
    auto* menu = GameObject::Create("Menu")->AddComponent<zunk::MainMenuButtons>();
    // The list may already hold entries, so the check is for growth by one.
    const std::size_t before = engine::Application::OpenedUrls().size();
    menu->RateUsButtonClick();
    ASSERT_EQ(engine::Application::OpenedUrls().size(), before + 1);
    EXPECT_NE(engine::Application::OpenedUrls().back().find(zunk::AdInitializer::GetbundleIdentifier()),
              std::string::npos);
}

// Until the controller is ready the menu keeps asking once a second, and stops once it is.
TEST_F(MainMenuButtonsTest, GameStartAdWaitsForTheAdController) {
    int gameStarts = 0;
    const int sink = engine::Log::AddSink([&](const engine::LogLine& line) {
        if (line.text == "Game start") ++gameStarts;
    });
    auto* handler = GameObject::Create("Menu")->AddComponent<zunk::MainMenuHandler>();
    // Several of the one-second checks fall within 5.5 seconds, and none of them may report a game
    // start while the flag is unset.
    rt->RunFor(5.5);
    EXPECT_TRUE(handler->IsInvoking("TestIconAdShow"));
    EXPECT_EQ(gameStarts, 0);
    zunk::AdInitializer::initialized = true;
    // The next check after the flag is set logs the start and ends the repetition. The remaining
    // seconds would raise the count above 1 if it went on.
    rt->RunFor(3.0);
    EXPECT_FALSE(handler->IsInvoking("TestIconAdShow"));
    EXPECT_EQ(gameStarts, 1);
    engine::Log::RemoveSink(sink);
}

}  // namespace
