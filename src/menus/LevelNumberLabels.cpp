/*
 * Two labels filled once, in Start, from stored preferences; a later change to a preference does
 * not reach a text already written.
 */
#include "menus/LevelNumberLabels.h"

#include "platform/prefs/PlayerPrefs.h"

namespace zunk {

void LevelDisplayCount::Start() {
    if (LevelNo)
        LevelNo->text = "Level " + std::to_string(engine::PlayerPrefs::GetInt("UnlockedLevelsCount"));
}

void RefreshLevelNoOnStart::Start() {
    // Replaces whatever Label was set to, so the text has to be on this same object.
    Label = GetComponent<engine::Text>();
    if (Label) Label->text = LevelPrefix + std::to_string(engine::PlayerPrefs::GetInt("SelectedLevel"));
}

ENGINE_REFLECT(LevelDisplayCount) {
    ENGINE_FIELD(LevelNo);
}

ENGINE_REFLECT(RefreshLevelNoOnStart) {
    ENGINE_FIELD(LevelPrefix);
    ENGINE_FIELD(Label);
}

}  // namespace zunk
