#pragma once
#include <cstdint>
#include <limits>
#include <string>

#include "menus/UI_ColorBlock.h"
#include "platform/core/GameObject.h"

namespace zunk {

// Publishes a colour theme to the preference store, where every UI_ColorApply reads it. With
// FollowThemeChoice the block is the theme the player chose (UIThemes, by the stored choice).
class UI_ColorSelector : public engine::Component {
    ENGINE_COMPONENT(UI_ColorSelector, engine::Component)
public:
    UI_ColorBlock SelectedColorBlock;
    bool FollowThemeChoice = false;

    // Publishing at once, so elements that start in the same frame already wear the theme.
    void OnEnable() override;
    void Update() override;

    // Stores C's channels under str + "R", "G", "B", "A".
    static void SetColorWithPrefix(const std::string& str, engine::Color C);
    // Does nothing; SelectTheme makes the choice.
    void SetColor(int index);
    // The player's choice of theme, a position in UIThemes: stored, taken and published now. A
    // position outside the list is refused with an error and changes nothing.
    void SelectTheme(int index);

private:
    void FollowChoice();
    void Publish();

    UI_ColorBlock published_;
    std::uint64_t seenRevision_ = std::numeric_limits<std::uint64_t>::max();
    bool followed_ = false;   // the block was last taken from the choice
    int reportedIndex_ = -1;  // a stored choice past the list, already logged
};

}  // namespace zunk
