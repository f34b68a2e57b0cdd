#pragma once
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace zunk {

// The level selection: opens the level buttons up to the player's progress, scrolls to and
// describes the last open level, and plays the chosen one.
class SelectionSceneButtons : public engine::Component {
    ENGINE_COMPONENT(SelectionSceneButtons, engine::Component)
public:
    int sLevelNo = 0;  // 0-based
    int TotalLevels = 10;
    engine::Ref<engine::GameObject> LevelButtonsParent;
    std::vector<engine::Ref<engine::GameObject>> LevelButtons;
    int UnlockedLevelsCount = 0;
    // One container per button style, each holding that style's level buttons in level order.
    std::vector<engine::Ref<engine::GameObject>> LevelButtonStyleParents;
    int SelectedLevelButtonStyle = 0;
    bool NotUsed = false;
    engine::Ref<engine::ScrollRect> Scroll;
    std::vector<std::string> LevelDescriptions;
    engine::Ref<engine::Text> DescriptionLabel;

    void Start() override;

    void LevelDidSelected(int no);
    void NextButtonPressed();
    void BackButtonPress();
    void StoreButtonPressed();
    void ProductsPurchaseButtonPressed();

private:
    // The stored progress, range-checked against the levels there are; 0 is a fresh install.
    int ReadUnlockedLevels();
    void ShowDescription(int level);
};

}  // namespace zunk
