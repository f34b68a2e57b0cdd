// The theme choice in the main menu's settings panel, clicked in the shipped scenes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ShippedGameFixture.h"
#include "ads/AdInitializer.h"
#include "ads/IconAdHandler.h"
#include "frame/ZUNKApplication.h"
#include "game/scenes/SceneBuilders.h"
#include "menus/UIThemes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/FreshRuntime.h"

namespace gametest {
namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using zunk::UIThemes;

// What the play button wears when it is not pressed.
engine::Color PlayButtonFace() {
    return GameObject::Find("StartButton")->GetComponent<engine::Button>()->colors.normalColor;
}

const UIThemes::Theme& Theme(int index) {
    return UIThemes::Instance().Themes.at(static_cast<std::size_t>(index));
}

class ThemeChoiceTest : public ShippedGameTest {
protected:
    void SetUp() override {
        ShippedGameTest::SetUp();
        ASSERT_TRUE(RunUntilScene("MainMenu_TB"));
        app_.Step();
    }
};

// Every theme of the list has its button, captioned with the theme's name.
TEST_F(ThemeChoiceTest, ThePanelOffersEveryTheme) {
    ASSERT_TRUE(Click("SettingsButton"));
    ASSERT_GE(UIThemes::getThemeCount(), 2);
    for (int i = 0; i < UIThemes::getThemeCount(); ++i) {
        const std::string button = "Theme" + std::to_string(i + 1) + "Button";
        GameObject* caption = GameObject::Find(button + "/" + button + "Text");
        ASSERT_NE(caption, nullptr) << button;
        EXPECT_EQ(caption->GetComponent<engine::Text>()->text, Theme(i).Name);
    }
}

// A click wears the theme in the same frame, and the choice outlives the menu.
TEST_F(ThemeChoiceTest, AClickWearsTheThemeAtOnceAndKeepsIt) {
    EXPECT_EQ(PlayButtonFace(), Theme(0).Colors.MainColor);
    ASSERT_TRUE(Click("SettingsButton"));
    app_.Step();
    ASSERT_TRUE(Click("Theme2Button"));
    EXPECT_EQ(PlayerPrefs::GetInt(UIThemes::kChoiceKey, -1), 1);
    app_.Step();
    EXPECT_EQ(PlayButtonFace(), Theme(1).Colors.MainColor);
    EXPECT_EQ(GameObject::Find("Theme1Button")->GetComponent<engine::Button>()->colors.normalColor,
              Theme(1).Colors.MainColor);

    ASSERT_TRUE(Click("SettingsBackButton"));
    zunk::ZUNKApplication::LoadLevel("MainMenu");
    ASSERT_TRUE(RunUntilScene("MainMenu"));
    app_.Step();
    EXPECT_EQ(PlayButtonFace(), Theme(1).Colors.MainColor);
}

// The choice hides with the panel: a closed panel takes no theme clicks.
TEST_F(ThemeChoiceTest, AClosedPanelTakesNoThemeClick) {
    EXPECT_FALSE(Click("Theme2Button"));
    ASSERT_TRUE(Click("SettingsButton"));
    ASSERT_TRUE(Click("SettingsBackButton"));
    EXPECT_FALSE(Click("Theme2Button"));
    app_.Step();
    EXPECT_FALSE(PlayerPrefs::HasKey(UIThemes::kChoiceKey));
    EXPECT_EQ(PlayButtonFace(), Theme(0).Colors.MainColor);
}

// Choosing the theme already worn, again and again, writes nothing to the store.
TEST_F(ThemeChoiceTest, ChoosingTheWornThemeAgainWritesNothing) {
    ASSERT_TRUE(Click("SettingsButton"));
    ASSERT_TRUE(Click("Theme2Button"));
    app_.Step();
    const std::uint64_t revision = PlayerPrefs::Revision();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Click("Theme2Button"));
        app_.Step();
    }
    EXPECT_EQ(PlayerPrefs::Revision(), revision);
    EXPECT_EQ(PlayButtonFace(), Theme(1).Colors.MainColor);
}

// The main menu built on its own, without the app around it.
class ThemePanelTest : public testsupport::FreshRuntimeTest {
protected:
    ThemePanelTest() : FreshRuntimeTest("themepanel") {}
    void TearDown() override {
        UIThemes::ResetClassState();
        engine::Application::SetDataPath({});
        FreshRuntimeTest::TearDown();
    }
};

// The icon ad shows over every menu, the settings panel included: no theme button lies under it.
TEST_F(ThemePanelTest, TheIconAdCoversNoThemeButton) {
    zunk::AdInitializer::DailyRewardCheck = true;  // the run's daily reward was offered
    zunk::scenes::BuildMainMenu();
    rt->RunFrames(1);
    ASSERT_TRUE(Click("SettingsButton"));
    engine::Instantiate(*engine::Prefab::Find(zunk::IconAdHandler::kOverlayTemplateName));
    rt->RunFrames(1);
    ASSERT_NE(GameObject::Find("IconAd"), nullptr);
    for (int i = 0; i < UIThemes::getThemeCount(); ++i) {
        const std::string button = "Theme" + std::to_string(i + 1) + "Button";
        EXPECT_TRUE(Click(button)) << button;
        EXPECT_EQ(PlayerPrefs::GetInt(UIThemes::kChoiceKey, -1), i);
    }
}

// More themes than the panel's column holds: the first ones get buttons, the rest a warning.
TEST_F(ThemePanelTest, OnlyTheThemesThatFitGetAButton) {
    const std::filesystem::path content = process_->folder() / "content";
    std::filesystem::create_directories(content / "Resources");
    std::string themes;
    for (int i = 1; i <= 9; ++i)
        themes += std::string(i > 1 ? "," : "") + "{\"Name\": \"T" + std::to_string(i) +
                  "\", \"MainColor\": [0.2, 0.45, 0.8, 1], \"SecondaryColor\": [0.1, 0.16, 0.3, 1]}";
    std::ofstream(content / "Resources" / "UIThemes.json")
        << "{\"kind\": \"UIThemes\", \"Themes\": [" << themes << "]}";
    engine::Application::SetDataPath(content);
    UIThemes::ResetClassState();
    ASSERT_EQ(UIThemes::getThemeCount(), 9);

    engine::LogCapture log;
    zunk::AdInitializer::DailyRewardCheck = true;  // the run's daily reward was offered
    zunk::scenes::BuildMainMenu();
    rt->RunFrames(1);
    EXPECT_EQ(log.Count("lists 9 themes; only the first 6 get a button"), 1);
    EXPECT_NE(GameObject::FindIncludingInactive("Theme6Button"), nullptr);
    EXPECT_EQ(GameObject::FindIncludingInactive("Theme7Button"), nullptr);
}

}  // namespace
}  // namespace gametest
