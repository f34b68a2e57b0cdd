/*
 * Runs the level selection screen in a fresh runtime and checks what it takes from PlayerPrefs,
 * what it shows and what it leaves stored for the next scene. Progress is stored first, then the
 * scene is built and the runtime stepped, since the screen opens its buttons in that step. After
 * that the tests call the screen's button handlers and read the results back from PlayerPrefs or
 * the description text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/LevelNumberLabels.h"
#include "menus/LevelSelectionButton.h"
#include "menus/SelectionSceneButtons.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/FreshRuntime.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;

constexpr int kLevels = 10;

// A level selection with one style container of ten buttons, each with its padlock.
class SelectionSceneButtonsTest : public testsupport::FreshRuntimeTest {
protected:
    SelectionSceneButtonsTest() : FreshRuntimeTest("levelselection") {}

    // Lays out the scene without running it. The screen's lists are filled after AddComponent, so
    // the caller must step the runtime before the buttons reflect the store. With withContainer
    // false the ten buttons still exist but the screen is not told of them.
    zunk::SelectionSceneButtons* Build(bool withContainer = true) {
        PlayerPrefs::SetInt("TotalLevels", kLevels);
        GameObject* container = GameObject::Create("Buttons");
        for (int i = 0; i < kLevels; ++i) {
            GameObject* button = GameObject::Create("Level" + std::to_string(i), &container->transform());
            button->AddComponent<engine::Button>();
            locks.push_back(GameObject::Create("Lock", &button->transform()));
            button->AddComponent<zunk::LevelSelectionButton>()->Lock = locks.back();
            buttons.push_back(button->GetComponent<engine::Button>());
        }
        screen = GameObject::Create("Screen")->AddComponent<zunk::SelectionSceneButtons>();
        if (withContainer) screen->LevelButtonStyleParents.emplace_back(container);
        for (int i = 0; i < kLevels; ++i) screen->LevelDescriptions.push_back("About " + std::to_string(i));
        screen->DescriptionLabel = GameObject::Create("Description")->AddComponent<engine::Text>();
        return screen;
    }
    // Counts the interactable buttons and checks on the way that each one's padlock is hidden
    // exactly when it is open. Build must have run first, as both vectors are indexed up to
    // kLevels.
    int OpenButtons() const {
        int open = 0;
        for (int i = 0; i < kLevels; ++i) {
            EXPECT_EQ(buttons[i]->interactable, !locks[i]->activeSelf()) << "level " << i;
            open += buttons[i]->interactable ? 1 : 0;
        }
        return open;
    }

    zunk::SelectionSceneButtons* screen = nullptr;
    std::vector<engine::Button*> buttons;
    std::vector<GameObject*> locks;
};

struct Progress {
    // 0 leaves the key unset, which stands for a fresh install.
    int stored;
    int open;
    int storedAfter;
    bool error;
};

class StoredProgress : public SelectionSceneButtonsTest, public ::testing::WithParamInterface<Progress> {};

// The levels open up to the stored progress; a fresh install opens the first and stores it, and
// a stored count outside the list is reported.
TEST_P(StoredProgress, OpensTheLevelsUpToIt) {
    const Progress p = GetParam();
    if (p.stored != 0) PlayerPrefs::SetInt("UnlockedLevelsCount", p.stored);
    std::vector<std::string> errors;
    // The sink is in place before Build, so errors from building and from the step are both
    // collected. It writes to a local vector and is therefore removed before the checks.
    const int sink = engine::Log::AddSink([&](const engine::LogLine& line) {
        if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
    });
    Build();
    rt->Step();
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(OpenButtons(), p.open);
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockedLevelsCount"), p.storedAfter);
    // The last open level is described. Descriptions count from 0, so two open levels give "About
    // 1" and a stored 15 gives "About 9".
    EXPECT_EQ(screen->DescriptionLabel->text, "About " + std::to_string(p.open - 1));
    ASSERT_EQ(errors.size(), p.error ? 1u : 0u);
    if (p.error) {
        EXPECT_NE(errors[0].find("UnlockedLevelsCount"), std::string::npos) << errors[0];
    }
}

// 15 opens all ten levels and stays stored, while -4 opens the first and is replaced by 1. Both
// log an error.
INSTANTIATE_TEST_SUITE_P(Cases, StoredProgress,
                         ::testing::Values(Progress{0, 1, 1, false}, Progress{1, 1, 1, false},
                                           Progress{2, 2, 2, false}, Progress{10, 10, 10, false},
                                           Progress{15, 10, 15, true}, Progress{-4, 1, 1, true}));

// The screen marks itself NotUsed and does not even store the first level, so the key stays
// absent.
TEST_F(SelectionSceneButtonsTest, WithoutAContainerNothingIsReadOrChanged) {
    Build(false);
    rt->Step();
    EXPECT_TRUE(screen->NotUsed);
    EXPECT_FALSE(PlayerPrefs::HasKey("UnlockedLevelsCount"));
    for (int i = 0; i < kLevels; ++i) EXPECT_TRUE(buttons[i]->interactable);
    EXPECT_EQ(screen->DescriptionLabel->text, "");
}

// The choice is kept as the 0-based index, and a number outside the list leaves it as it was.
TEST_F(SelectionSceneButtonsTest, TheChosenLevelIsWhatPlays) {
    PlayerPrefs::SetInt("UnlockedLevelsCount", 3);
    Build();
    rt->Step();
    screen->LevelDidSelected(2);
    EXPECT_EQ(screen->DescriptionLabel->text, "About 2");
    // Valid indexes run from 0 to 9, so 10 is the first one past the end. The stored 2 below shows
    // that neither bad call replaced the choice.
    screen->LevelDidSelected(kLevels);
    screen->LevelDidSelected(-1);
    screen->NextButtonPressed();
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedLevel"), 2);
    EXPECT_EQ(PlayerPrefs::GetString("ZUNKSceneToLoadName"), "Gameplay");
}

TEST_F(SelectionSceneButtonsTest, StoresOpenedHereReturnWhereEachExpects) {
    Build();
    screen->StoreButtonPressed();
    EXPECT_EQ(PlayerPrefs::GetString("StoreBackScene"), "LevelSelection");
    screen->ProductsPurchaseButtonPressed();
    EXPECT_EQ(PlayerPrefs::GetString("ProductBackScene"), "MainMenu");
    screen->BackButtonPress();
    EXPECT_EQ(PlayerPrefs::GetString("ZUNKSceneToLoadName"), "MainMenu_TB");
}

// The first label writes through its LevelNo field, the second has just a Text on its own object.
// SelectedLevel is not set here, so the second shows index 0, while the first shows the unlocked
// count.
TEST_F(SelectionSceneButtonsTest, LevelLabelsShowTheStoredNumbers) {
    PlayerPrefs::SetInt("UnlockedLevelsCount", 4);
    auto* count = GameObject::Create("Count")->AddComponent<zunk::LevelDisplayCount>();
    count->LevelNo = count->gameObject().AddComponent<engine::Text>();
    GameObject* chosen = GameObject::Create("Chosen");
    auto* chosenText = chosen->AddComponent<engine::Text>();
    chosen->AddComponent<zunk::RefreshLevelNoOnStart>();
    rt->Step();
    EXPECT_EQ(count->LevelNo->text, "Level 4");
    EXPECT_EQ(chosenText->text, "Level 0");  // the first level, as stored
}

}  // namespace
