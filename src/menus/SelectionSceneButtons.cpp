/*
 * Sets up the level buttons from stored progress and carries the player's choice to the next
 * scene. Start shows one button-style container, takes its children as the levels, opens those up
 * to the unlocked count and locks the rest. The order matters there: TotalLevels is matched to the
 * real buttons before ReadUnlockedLevels checks against it. Afterwards LevelDidSelected keeps the
 * choice in sLevelNo until NextButtonPressed stores it.
 */
#include "menus/SelectionSceneButtons.h"

#include <algorithm>

#include "frame/ZUNKApplication.h"
#include "frame/ZUNKGameplaySettings.h"
#include "menus/LevelSelectionButton.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRectExtensions.h"
#include "platform/ui/Toggle.h"

namespace zunk {

void SelectionSceneButtons::Start() {
    SelectedLevelButtonStyle = ZUNKGameplaySettings::getButtonsTypeInLevelSelectionIndex();
    // True for an empty list as well as for one of unset entries; Start then stops before it
    // touches levels or progress.
    NotUsed = std::none_of(LevelButtonStyleParents.begin(), LevelButtonStyleParents.end(),
                           [](const auto& parent) { return static_cast<bool>(parent); });
    if (NotUsed) return;

    for (auto& parent : LevelButtonStyleParents)
        if (parent) parent->SetActive(false);
    const int styles = static_cast<int>(LevelButtonStyleParents.size());
    if (SelectedLevelButtonStyle < 0 || SelectedLevelButtonStyle >= styles ||
        !LevelButtonStyleParents[SelectedLevelButtonStyle]) {
        engine::Log::Error("Level selection: button style " + std::to_string(SelectedLevelButtonStyle) +
                           " has no container (" + std::to_string(styles) +
                           " styles); the first one is shown");
        // The search finds one, because NotUsed has already ruled out a list with none set: with
        // {unset, A, B} and style 5 the index becomes 1.
        SelectedLevelButtonStyle =
            static_cast<int>(std::find_if(LevelButtonStyleParents.begin(), LevelButtonStyleParents.end(),
                                          [](const auto& parent) { return static_cast<bool>(parent); }) -
                             LevelButtonStyleParents.begin());
    }
    LevelButtonsParent = LevelButtonStyleParents[SelectedLevelButtonStyle];
    LevelButtonsParent->SetActive(true);

    TotalLevels = engine::PlayerPrefs::GetInt("TotalLevels");
    engine::Log::Info("Getting Total Levels " + std::to_string(TotalLevels));
    LevelButtons.clear();
    // A button's place among the children is its level index, so reordering them in the scene
    // renumbers the levels.
    for (engine::Transform* child : LevelButtonsParent->transform().children())
        LevelButtons.emplace_back(&child->gameObject());
    const int buttons = static_cast<int>(LevelButtons.size());
    if (TotalLevels != buttons) {
        engine::Log::Error("Level selection: \"TotalLevels\" is " + std::to_string(TotalLevels) + " but " +
                           LevelButtonsParent->name + " holds " + std::to_string(buttons) +
                           " level buttons; the buttons there are are shown");
        // The real count wins because the loop below indexes LevelButtons by it: a stored 10 with
        // 8 buttons becomes 8. The preference itself is not rewritten.
        TotalLevels = buttons;
    }
    UnlockedLevelsCount = ReadUnlockedLevels();

    // With 8 levels and 3 unlocked, indexes 0 to 2 open and 3 to 7 lock. Each open level writes
    // its description over the one before, so the label ends on the last open level that has one.
    for (int i = 0; i < TotalLevels; ++i) {
        engine::GameObject& button = *LevelButtons[i];
        auto* look = button.GetComponent<LevelSelectionButton>();
        if (i >= UnlockedLevelsCount) {
            if (look) look->LockButton();
            continue;
        }
        if (auto* toggle = button.GetComponent<engine::Toggle>()) toggle->SetIsOn(true);
        if (look) look->UnlockButton();
        if (Scroll) {
            if (auto* rect = button.GetComponent<engine::RectTransform>())
                engine::ScrollRectExtensions::GetSnapToPositionToBringChildIntoView(*Scroll, *rect);
        }
        ShowDescription(i);
    }
}

int SelectionSceneButtons::ReadUnlockedLevels() {
    const int stored = engine::PlayerPrefs::GetInt("UnlockedLevelsCount");
    if (stored == 0) {
        engine::PlayerPrefs::SetInt("UnlockedLevelsCount", 1);
        return 1;
    }
    if (stored < 0) {
        // Nothing is lost by repairing it: no progress is below the first level.
        engine::Log::Error("Level selection: stored \"UnlockedLevelsCount\" " + std::to_string(stored) +
                           " is below 1; the first level is open and 1 is stored");
        engine::PlayerPrefs::SetInt("UnlockedLevelsCount", 1);
        return 1;
    }
    if (stored > TotalLevels) {
        // Kept as stored: a later list with more levels still finds them open.
        engine::Log::Error("Level selection: stored \"UnlockedLevelsCount\" " + std::to_string(stored) +
                           " is past the " + std::to_string(TotalLevels) + " levels; every level is open");
        // A stored 12 with 10 levels gives 10; max keeps the result at 1 when the container has no
        // buttons at all.
        return std::max(TotalLevels, 1);
    }
    return stored;
}

// A missing description leaves the label as it was, so the levels may outnumber the texts without
// an out-of-range read.
void SelectionSceneButtons::ShowDescription(int level) {
    if (level < 0 || level >= static_cast<int>(LevelDescriptions.size())) {
        engine::Log::Error("Level selection: level " + std::to_string(level) + " has no description (" +
                           std::to_string(LevelDescriptions.size()) + " given)");
        return;
    }
    if (DescriptionLabel) DescriptionLabel->text = LevelDescriptions[level];
}

// With 8 levels, 0 to 7 are taken. A refused number changes neither the choice nor the label.
void SelectionSceneButtons::LevelDidSelected(int no) {
    if (no < 0 || no >= TotalLevels) {
        engine::Log::Error("Level selection: level " + std::to_string(no) + " is not one of the " +
                           std::to_string(TotalLevels) + " levels; the choice stays " +
                           std::to_string(sLevelNo));
        return;
    }
    sLevelNo = no;
    ShowDescription(no);
}

// The choice is stored before the scene change, so it is in place when Gameplay starts.
void SelectionSceneButtons::NextButtonPressed() {
    engine::PlayerPrefs::SetInt("SelectedLevel", sLevelNo);
    ZUNKApplication::LoadLevel("Gameplay");
}

void SelectionSceneButtons::BackButtonPress() {
    ZUNKApplication::LoadLevel("MainMenu_TB");
}

void SelectionSceneButtons::StoreButtonPressed() {
    engine::PlayerPrefs::SetString("StoreBackScene", "LevelSelection");
    ZUNKApplication::LoadLevel("Store");
}

// Uses its own key, so this page and the store do not overwrite each other's value.
void SelectionSceneButtons::ProductsPurchaseButtonPressed() {
    engine::PlayerPrefs::SetString("ProductBackScene", "MainMenu");
    ZUNKApplication::LoadLevel("ProductPurchase");
}

ENGINE_REFLECT(SelectionSceneButtons) {
    ENGINE_FIELD(sLevelNo);
    ENGINE_FIELD(TotalLevels);
    ENGINE_FIELD(LevelButtonsParent);
    ENGINE_FIELD(LevelButtons);
    ENGINE_FIELD(UnlockedLevelsCount);
    ENGINE_FIELD(LevelButtonStyleParents);
    ENGINE_FIELD(SelectedLevelButtonStyle);
    ENGINE_FIELD(NotUsed);
    ENGINE_FIELD(Scroll);
    ENGINE_FIELD(LevelDescriptions);
    ENGINE_FIELD(DescriptionLabel);
    ENGINE_METHOD(LevelDidSelected);
    ENGINE_METHOD(NextButtonPressed);
    ENGINE_METHOD(BackButtonPress);
    ENGINE_METHOD(StoreButtonPressed);
    ENGINE_METHOD(ProductsPurchaseButtonPressed);
}

}  // namespace zunk
