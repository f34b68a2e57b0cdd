// What the interface of each shipped scene and dialog looks like once drawn: every label that
// shows is legible over what is drawn behind it, lies on the screen, and the draw list stays
// within a handful of draw calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ads/AdInitializer.h"
#include "ads/DialogueTemplates.h"
#include "derby/PositionController.h"
#include "frame/ZUNKApplication.h"
#include "frame/ZUNKGameplaySettings.h"
#include "game/ContentReload.h"
#include "game/content/LevelReader.h"
#include "game/scenes/BackKeySceneParts.h"
#include "game/scenes/EventSceneParts.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/UiBuilder.h"
#include "level/GameController.h"
#include "level/GameplayScreensHandler.h"
#include "menus/MainMenuButtons.h"
#include "menus/RatingDialogueTemplate.h"
#include "menus/UIThemes.h"
#include "platform/adsdk/AdSandbox.h"
#include "platform/adsdk/UnityAds.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/WorldSpaceCanvas.h"
#include "platform/services/Application.h"
#include "platform/services/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/uidraw/UiDrawList.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleManager.h"
#include "rewards/RandomCardGiftGenerator.h"
#include "support/FreshRuntime.h"
#include "tutorial/TutorialManager.h"

namespace {

using engine::UiDrawItem;
using engine::UiVertex;

struct Bounds {
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    bool Contains(float x, float y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

Bounds BoundsOf(const engine::UiDrawList& list, const UiDrawItem& item) {
    Bounds b;
    for (std::uint32_t i = item.first; i < item.first + item.count; ++i) {
        const UiVertex& v = list.vertices()[i];
        b.left = std::min(b.left, v.x), b.right = std::max(b.right, v.x);
        b.top = std::min(b.top, v.y), b.bottom = std::max(b.bottom, v.y);
    }
    return b;
}

struct Rgb {
    float r = 0, g = 0, b = 0;
};

Rgb Over(Rgb below, const UiVertex& v) {
    const float a = static_cast<float>(v.a) / 255.0f;
    return {below.r * (1 - a) + static_cast<float>(v.r) / 255.0f * a,
            below.g * (1 - a) + static_cast<float>(v.g) / 255.0f * a,
            below.b * (1 - a) + static_cast<float>(v.b) / 255.0f * a};
}

float Luminance(Rgb c) {
    auto linear = [](float s) { return s <= 0.04045f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

float Contrast(Rgb a, Rgb b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

struct Screen {
    const char* name;
    std::function<void()> build;
};

class SceneUi : public testsupport::FreshRuntimeTest {
protected:
    SceneUi() : FreshRuntimeTest("sceneui") {}
};

class SceneUiDrawTest : public SceneUi, public ::testing::WithParamInterface<Screen> {};

// Labels that show are readable over the panels drawn behind them (large-text contrast, over the
// black a frame starts from), and lie on the screen.
TEST_P(SceneUiDrawTest, EveryLabelIsLegibleAndOnScreen) {
    GetParam().build();
    rt->RunFrames(3);
    engine::UiDrawList list;
    list.Build(*rt, 1280, 720);
    int labels = 0;
    for (std::size_t t = 0; t < list.items().size(); ++t) {
        const UiDrawItem& item = list.items()[t];
        const auto* text = dynamic_cast<const engine::Text*>(item.graphic);
        if (!text) continue;
        ++labels;
        const Bounds ink = BoundsOf(list, item);
        SCOPED_TRACE(text->gameObject().name + " \"" + text->text + "\"");
        EXPECT_GE(ink.left, 0);
        EXPECT_GE(ink.top, 0);
        EXPECT_LE(ink.right, 1280);
        EXPECT_LE(ink.bottom, 720);
        const float x = (ink.left + ink.right) / 2, y = (ink.top + ink.bottom) / 2;
        Rgb behind;
        for (std::size_t i = 0; i < t; ++i) {
            const UiDrawItem& under = list.items()[i];
            if (!dynamic_cast<const engine::Image*>(under.graphic) || !BoundsOf(list, under).Contains(x, y))
                continue;
            behind = Over(behind, list.vertices()[under.first]);
        }
        const Rgb shown = Over(behind, list.vertices()[item.first]);
        EXPECT_GE(Contrast(shown, behind), 3.0f)
            << "text " << shown.r << "," << shown.g << "," << shown.b << " over " << behind.r << ","
            << behind.g << "," << behind.b;
    }
    EXPECT_GT(labels, 0);
    EXPECT_LE(list.batches().size(), 2u);
}

// Whether a nearly opaque picture drawn after item `t` hides all of it (a panel over the menu).
bool CoveredLater(const engine::UiDrawList& list, std::size_t t, const Bounds& ink) {
    for (std::size_t i = t + 1; i < list.items().size(); ++i) {
        const UiDrawItem& over = list.items()[i];
        if (!dynamic_cast<const engine::Image*>(over.graphic) || list.vertices()[over.first].a < 230)
            continue;
        const Bounds b = BoundsOf(list, over);
        if (b.Contains(ink.left, ink.top) && b.Contains(ink.right, ink.bottom)) return true;
    }
    return false;
}

// No two labels that show at the same moment print over each other.
TEST_P(SceneUiDrawTest, NoLabelOverlapsAnother) {
    GetParam().build();
    rt->RunFrames(3);
    engine::UiDrawList list;
    list.Build(*rt, 1280, 720);
    std::vector<std::pair<const engine::Text*, Bounds>> inks;
    for (std::size_t t = 0; t < list.items().size(); ++t) {
        const UiDrawItem& item = list.items()[t];
        const auto* text = dynamic_cast<const engine::Text*>(item.graphic);
        if (!text || item.count == 0) continue;
        const Bounds ink = BoundsOf(list, item);
        if (!CoveredLater(list, t, ink)) inks.emplace_back(text, ink);
    }
    for (std::size_t a = 0; a < inks.size(); ++a)
        for (std::size_t b = a + 1; b < inks.size(); ++b) {
            const Bounds& p = inks[a].second;
            const Bounds& q = inks[b].second;
            const bool apart =
                p.right <= q.left || q.right <= p.left || p.bottom <= q.top || q.bottom <= p.top;
            EXPECT_TRUE(apart) << inks[a].first->gameObject().name << " \"" << inks[a].first->text
                               << "\" and " << inks[b].first->gameObject().name << " \""
                               << inks[b].first->text << "\"";
        }
}

// In play no piece of the driving screen hides part of a label of another: a panel over a whole
// label is a screen in front (pause, outcome), a panel over part of one is two pieces of the
// layout in each other's way. Menus are left out: their dialogs and icon ads stand over parts of
// the menu by design.
TEST_P(SceneUiDrawTest, NoPanelHidesPartOfALabelInPlay) {
    if (std::string_view(GetParam().name).rfind("Gameplay", 0) != 0) GTEST_SKIP() << "a menu";
    GetParam().build();
    rt->RunFrames(3);
    engine::UiDrawList list;
    list.Build(*rt, 1280, 720);
    for (std::size_t t = 0; t < list.items().size(); ++t) {
        const UiDrawItem& item = list.items()[t];
        const auto* text = dynamic_cast<const engine::Text*>(item.graphic);
        if (!text || item.count == 0) continue;
        const Bounds ink = BoundsOf(list, item);
        if (CoveredLater(list, t, ink)) continue;
        for (std::size_t i = t + 1; i < list.items().size(); ++i) {
            const UiDrawItem& over = list.items()[i];
            if (!dynamic_cast<const engine::Image*>(over.graphic) || list.vertices()[over.first].a < 128)
                continue;
            const Bounds b = BoundsOf(list, over);
            const bool apart =
                b.right <= ink.left || ink.right <= b.left || b.bottom <= ink.top || ink.bottom <= b.top;
            EXPECT_TRUE(apart) << text->gameObject().name << " \"" << text->text << "\" under "
                               << over.graphic->gameObject().name;
        }
    }
}

// The level as a player sees it that far into the run: objective, countdown, the driving HUD.
void PlayGameplayFor(double seconds) {
    zunk::scenes::BuildGameplay();
    engine::Runtime::Current().RunFor(seconds);
}

// A level with a mission intro or a title shot, that far into the run.
void PlayIntroLevelFor(int level, double seconds) {
    engine::PlayerPrefs::SetInt("SelectedLevel", level);
    PlayGameplayFor(seconds);
}

// The first checkpoint run of the shipped list once its objective has closed: the marker over
// the first gate, the progress bar, and the dashboard with the left indicator lit when asked.
void PlayCheckpointRun(bool indicatorOn) {
    zunk::content::Problems problems;
    const auto levels =
        zunk::content::ReadLevelsFile(engine::Application::dataPath() / zunk::content::kLevelsFile, problems);
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (!levels[i].checkpoints.empty()) {
            engine::PlayerPrefs::SetInt("SelectedLevel", static_cast<int>(i));
            break;
        }
    PlayGameplayFor(16.0);
    auto* marker = engine::FindObjectOfType<engine::WorldSpaceCanvas>();
    ASSERT_TRUE(marker);
    EXPECT_TRUE(marker->onScreen) << "the first gate's marker is in view";
    if (!indicatorOn) return;
    engine::vehicle::VehicleManager::ActiveVehicle()->SetIndicator(engine::vehicle::TurnIndicator::Left);
    engine::Runtime::Current().RunFrames(2);
}

// The first chase level (or derby) in play: the opponent's health bar (or the opponents left) on
// the HUD with the timer, coins and damage panel.
void PlayFirst(bool (*kind)(const zunk::content::LevelRecord&)) {
    zunk::content::Problems problems;
    const auto levels =
        zunk::content::ReadLevelsFile(engine::Application::dataPath() / zunk::content::kLevelsFile, problems);
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (kind(levels[i])) {
            engine::PlayerPrefs::SetInt("SelectedLevel", static_cast<int>(i));
            break;
        }
    PlayGameplayFor(9.0);
}

// Level 0 in play with its first `lessons` lessons done, the next one's hint and every control
// taught so far on screen, or the praise for the last one done (`praise`).
void PlayTutorialLessons(int lessons, bool praise) {
    PlayGameplayFor(9.0);
    auto* manager = engine::GameObject::Find("Tutorial")->GetComponent<zunk::TutorialManager>();
    for (int i = 0; i < lessons; ++i) {
        manager->TutorialHelpDidCompleted(i);
        if (!praise || i + 1 < lessons) engine::Runtime::Current().RunFor(1.1);
    }
}

void ShowLoadingScreen() {
    zunk::scenes::BuildLoadingAnimated();
    engine::GameObject* cover = engine::GameObject::Find("BlackGui");
    engine::GameObject* screen = nullptr;
    for (engine::Transform* child : cover->transform().parent()->children())
        if (child->gameObject().name == "LoadingScreen") screen = &child->gameObject();
    screen->SetActive(true);
    screen->GetComponent<engine::CanvasGroup>()->alpha = 1.0f;
    engine::GameObject::Find("BlackGui")->GetComponent<engine::CanvasGroup>()->alpha = 0.0f;
}

// The loading bar fills from the left as far as the load has come.
TEST_F(SceneUi, LoadingBarShowsTheProgress) {
    ShowLoadingScreen();
    rt->RunFrames(1);
    engine::GameObject* fill = nullptr;
    rt->ForEachObject([&](engine::GameObject& go) {
        if (go.name == "LoadingScaleImage") fill = &go;
    });
    ASSERT_NE(fill, nullptr);
    for (float progress : {0.25f, 0.5f, 1.0f}) {
        fill->GetComponent<engine::Image>()->fillAmount = progress;
        engine::UiDrawList list;
        list.Build(*rt, 1280, 720);
        const auto item = std::find_if(list.items().begin(), list.items().end(),
                                       [&](const UiDrawItem& i) { return &i.graphic->gameObject() == fill; });
        ASSERT_NE(item, list.items().end());
        const Bounds shown = BoundsOf(list, *item);
        // The bar is 800 units wide, centred: from 240 to 1040.
        EXPECT_NEAR(shown.left, 240, 0.01f);
        EXPECT_NEAR(shown.right, 240 + 800 * progress, 0.01f);
    }
}

// The main menu's rate-us dialog on its own canvas, as its second display of a run shows it.
void ShowRateUsDialogue() {
    zunk::ZUNKApplication::MainMenuDisplayCount = 1;
    auto* buttons = engine::GameObject::Create("Menu")->AddComponent<zunk::MainMenuButtons>();
    buttons->RateusDialogue = zunk::scenes::AddRateUsDialogue(*zunk::ui::MakeCanvas("Canvas"), buttons);
}

// A main menu as a visit after the run's daily reward check shows it: the menu alone.
void MenuAfterTheDailyCheck(void (*build)()) {
    zunk::AdInitializer::DailyRewardCheck = true;
    build();
}

// A content reload's note over a scene: a refusal at its longest (a long first problem and more
// after it), and a success.
void ShowReloadNote(const std::function<void()>& build, bool refused) {
    build();
    zunk::content::Problems problems;
    problems.Add(
        "levels.json", "level 12", "checkpoints[3].position",
        "must be three numbers from -100000 to 100000 m, not [1e9, 0, \"north of the quarry gate, past "
        "the second bridge, the water tower and the old petrol station on the hill where the road "
        "turns to gravel\"]");
    for (int i = 0; i < 4; ++i)
        problems.Add("rewards.json", "day " + std::to_string(i), "amount", "too large");
    zunk::ContentReloadNote().Show(
        refused ? zunk::ContentReload::RefusalNote(problems) : zunk::ContentReload::kReloaded, refused);
}

// The main menu in another of the shipped colour themes.
void ThemedMainMenu(int theme) {
    engine::PlayerPrefs::SetInt(zunk::UIThemes::kChoiceKey, theme);
    MenuAfterTheDailyCheck(&zunk::scenes::BuildMainMenu);
}

// The daily reward dialog on its own canvas: the first day to claim, or three days claimed and
// the countdown to the fourth.
void ShowDailyRewards(bool waiting) {
    if (waiting) {
        engine::PlayerPrefs::SetString("LastSavedTime", engine::Clock::Now().AddHours(-2).ToString());
        engine::PlayerPrefs::SetInt("NextDailyRewardToShowIndex", 3);
        zunk::ZUNKGameplaySettings::Instance().AlwaysShowDailyRewardOnStart = true;
    }
    zunk::scenes::AddDailyRewards();
}

// The level's card screen, its cards face down or the gift they gave.
void ShowCardGift(bool picked) {
    PlayGameplayFor(9.0);
    engine::FindObjectOfType<zunk::GameController>()->CloseObjective();
    zunk::GameplayScreensHandler::LevelDidCompleted();
    engine::Runtime::Current().RunFrames(1);
    if (picked) engine::FindObjectOfType<zunk::RandomCardGiftGenerator>()->GiveRandomGiftWithSelectedLevel();
}

// The race's completion screen with the position board filled for a fourth place, as the finish
// line fills it.
void ShowRaceBoard() {
    zunk::content::Problems problems;
    const auto levels =
        zunk::content::ReadLevelsFile(engine::Application::dataPath() / zunk::content::kLevelsFile, problems);
    const auto race =
        std::find_if(levels.begin(), levels.end(), [](const auto& l) { return l.race.has_value(); });
    ASSERT_NE(race, levels.end());
    engine::PlayerPrefs::SetInt("SelectedLevel", static_cast<int>(race - levels.begin()));
    PlayGameplayFor(9.0);
    engine::FindObjectOfType<zunk::GameController>()->CloseObjective();
    engine::FindObjectOfType<zunk::PositionController>(true)->ShowFourthPosition();
    zunk::GameplayScreensHandler::ShowLevelCompleteScreen();
}

// The main menu's exit dialog in another of the shipped themes, which it publishes itself.
void ThemedExitDialogue(int theme) {
    engine::PlayerPrefs::SetInt(zunk::UIThemes::kChoiceKey, theme);
    engine::Instantiate(zunk::scenes::MainMenuExitDialogueTemplate());
}

// The garage on a car still to be bought, and with the dialog its purchase opens without coins.
void ShowLockedCar(bool tryToBuy) {
    engine::PlayerPrefs::SetInt("SelectedVehicleNum", 4);
    zunk::scenes::BuildCarSelection();
    engine::Runtime::Current().Step();
    if (tryToBuy) engine::GameObject::Find("VehiclesController")->SendMessage("PurchaseVehicle");
}

// The simpler car screen once a car is chosen: drive it or change it.
void ShowChosenCar() {
    zunk::scenes::BuildVehicleSelection();
    engine::Runtime::Current().Step();
    engine::GameObject::Find("VehicleSelectionController")->SendMessage("PlayClick");
    engine::GameObject::FindIncludingInactive("ChosenPanel")->SetActive(true);
}

// The main menu's settings panel as its button opens it, in one of the shipped themes.
void OpenSettingsPanel(int theme) {
    engine::PlayerPrefs::SetInt(zunk::UIThemes::kChoiceKey, theme);
    zunk::scenes::BuildMainMenu();
    engine::Runtime::Current().RunFrames(1);
    engine::EventSystem::Click(*engine::GameObject::Find("SettingsButton")->GetComponent<engine::Button>());
}

// The main menu once a rewarded video is ready, so the offer of free coins shows.
void MainMenuWithVideoReady() {
    engine::adsdk::AdSandbox::SetLoadDelay("unityad", 0.0);
    engine::adsdk::UnityAds::Initialize("1234567");
    zunk::scenes::BuildMainMenuTB();
    engine::Runtime::Current().RunFor(0.5);
    EXPECT_NE(engine::GameObject::Find("FreeCoinsButton"), nullptr);
}

// The store after some shopping: counts, owned items and balances of several digits.
void ShowStoreWithItemsOwned() {
    for (const char* key : {"Product0", "Product3", "Product4"}) engine::PlayerPrefs::SetInt(key, 1);
    engine::PlayerPrefs::SetInt("Product1", 12);
    engine::PlayerPrefs::SetInt("TotalCoins", 1234567);
    engine::PlayerPrefs::SetInt("TotalDiamonds", 98765);
    zunk::scenes::BuildStore();
}

// The derby event screen with its widest values shown: three opponents, damage 1.5, rain, evening.
void ShowEventSettingsStepped() {
    zunk::scenes::BuildEventSelection();
    engine::Runtime::Current().Step();
    for (const char* button :
         {"OpponentsNextButton", "OpponentsNextButton", "DamageNextButton", "DamageNextButton",
          "WeatherNextButton", "WeatherNextButton", "TimeNextButton"})
        engine::GameObject::Find(button)->GetComponent<engine::Button>()->Press();
}

void Open(const char* name) {
    engine::Instantiate(*engine::Prefab::Find(name));
}

// MainMenu_TB with the car panel its Cars tab opens, and one of the panel's dialogs when named.
void OpenCarPanel(const char* dialog) {
    zunk::scenes::BuildMainMenuTB();
    engine::GameObject::Find("CarSelectButton")->GetComponent<engine::Button>()->Press();
    if (dialog) engine::GameObject::FindIncludingInactive(dialog)->SetActive(true);
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, SceneUiDrawTest,
    ::testing::Values(
        Screen{"StartLoading", [] { zunk::scenes::BuildStartLoading(); }},
        Screen{"MainMenu", [] { MenuAfterTheDailyCheck(&zunk::scenes::BuildMainMenu); }},
        Screen{"MainMenu_TB", [] { MenuAfterTheDailyCheck(&zunk::scenes::BuildMainMenuTB); }},
        Screen{"CarSelectionPanel", [] { OpenCarPanel(nullptr); }},
        Screen{"CarPurchaseDialogue", [] { OpenCarPanel("PurchaseDialogue"); }},
        Screen{"CarInsufficentDialogue", [] { OpenCarPanel("InsufficentDialogue"); }},
        Screen{"RateUsDialogue", &ShowRateUsDialogue},
        Screen{"LevelSelection", [] { zunk::scenes::BuildLevelSelection(); }},
        Screen{"EventSelection", [] { zunk::scenes::BuildEventSelection(); }},
        Screen{"EventSelectionStepped", &ShowEventSettingsStepped},
        Screen{"LevelSelectionAllOpen",
               [] {
                   engine::PlayerPrefs::SetInt("UnlockedLevelsCount", 17);
                   zunk::scenes::BuildLevelSelection();
               }},
        Screen{"MainMenuTheme1", [] { ThemedMainMenu(1); }},
        Screen{"MainMenuTheme2", [] { ThemedMainMenu(2); }},
        Screen{"CarSelection", [] { zunk::scenes::BuildCarSelection(); }},
        Screen{"CarSelectionLocked", [] { ShowLockedCar(false); }},
        Screen{"CarSelectionNotEnoughCoins", [] { ShowLockedCar(true); }},
        Screen{"VehicleSelection", [] { zunk::scenes::BuildVehicleSelection(); }},
        Screen{"VehicleSelectionChosen", &ShowChosenCar},
        Screen{"MainMenuFreeCoins", &MainMenuWithVideoReady},
        Screen{"SettingsPanel", [] { OpenSettingsPanel(0); }},
        Screen{"SettingsPanelTheme1", [] { OpenSettingsPanel(1); }},
        Screen{"SettingsPanelTheme2", [] { OpenSettingsPanel(2); }},
        Screen{"Gameplay", [] { zunk::scenes::BuildGameplay(); }},
        Screen{"ProductPurchase", [] { zunk::scenes::BuildProductPurchase(); }},
        Screen{"StoreWithItemsOwned", &ShowStoreWithItemsOwned},
        Screen{"GameplayCountdown", [] { PlayGameplayFor(3.0); }},
        Screen{"GameplayPlaying", [] { PlayGameplayFor(9.0); }},
        Screen{"GameplayChase", [] { PlayFirst([](const auto& l) { return l.chase.has_value(); }); }},
        Screen{"GameplayDerby", [] { PlayFirst([](const auto& l) { return l.derby.has_value(); }); }},
        Screen{"GameplayCheckpointRun", [] { PlayCheckpointRun(false); }},
        Screen{"GameplayCheckpointRunIndicator", [] { PlayCheckpointRun(true); }},
        Screen{"GameplayPaused",
               [] {
                   PlayGameplayFor(9.0);
                   engine::GameObject::Find("PauseButton")->SendMessage("Press");
                   engine::Runtime::Current().RunFor(1.0);
               }},
        // The objective and the first help text typed; the countdown beside the
        // second; the driving screen beside the last one and its OK button.
        Screen{"GameplayIntroObjective", [] { PlayIntroLevelFor(3, 1.2); }},
        Screen{"GameplayIntroCountdown", [] { PlayIntroLevelFor(3, 4.5); }},
        Screen{"GameplayIntroHelpOk", [] { PlayIntroLevelFor(3, 10.0); }},
        Screen{"GameplayIntroPaused",
               [] {
                   PlayIntroLevelFor(3, 10.0);
                   engine::GameObject::Find("PauseButton")->SendMessage("Press");
                   engine::Runtime::Current().RunFor(1.0);
               }},
        Screen{"GameplayTitleShot", [] { PlayIntroLevelFor(5, 2.0); }},
        Screen{"GameplayIntroCardGift",
               [] {
                   engine::PlayerPrefs::SetInt("SelectedLevel", 3);
                   ShowCardGift(false);
               }},
        Screen{"GameplayTutorialWelcome", [] { PlayTutorialLessons(0, false); }},
        Screen{"GameplayTutorialSteer", [] { PlayTutorialLessons(2, false); }},
        Screen{"GameplayTutorialPraise", [] { PlayTutorialLessons(3, true); }},
        Screen{"GameplayTutorialReset", [] { PlayTutorialLessons(4, false); }},
        Screen{"Loading", &ShowLoadingScreen},
        Screen{"CharacterSelection", [] { zunk::scenes::BuildCharacterSelection(); }},
        Screen{"UpdateDialogue", [] { Open(zunk::dialogues::kUpdateDialogue); }},
        Screen{"InformationDialogue", [] { Open(zunk::dialogues::kInformationDialogue); }},
        Screen{"PrivacyDialogue", [] { Open(zunk::dialogues::kPrivacyDialogue); }},
        Screen{"RatingDialogue", [] { engine::Instantiate(zunk::RatingDialogueTemplate()); }},
        Screen{"MainMenuExitDialogue",
               [] { engine::Instantiate(zunk::scenes::MainMenuExitDialogueTemplate()); }},
        Screen{"MainMenuExitDialogueTheme1", [] { ThemedExitDialogue(1); }},
        Screen{"MainMenuExitDialogueTheme2", [] { ThemedExitDialogue(2); }},
        Screen{"GameplayExitDialogue",
               [] { engine::Instantiate(zunk::scenes::GameplayExitDialogueTemplate()); }},
        Screen{"DailyRewardToClaim", [] { ShowDailyRewards(false); }},
        Screen{"DailyRewardCountdown", [] { ShowDailyRewards(true); }},
        Screen{"CardGift", [] { ShowCardGift(false); }}, Screen{"CardGiftGiven", [] { ShowCardGift(true); }},
        Screen{"RaceCompleteBoard", &ShowRaceBoard},
        Screen{"GameplayReloadRefused", [] { ShowReloadNote([] { PlayGameplayFor(9.0); }, true); }},
        Screen{
            "MainMenuReloaded",
            [] { ShowReloadNote([] { MenuAfterTheDailyCheck(&zunk::scenes::BuildMainMenuTB); }, false); }}),
    [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

}  // namespace
