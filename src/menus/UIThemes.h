#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "menus/UI_ColorBlock.h"
#include "platform/core/Reflection.h"

namespace zunk {

// The interface colour themes a player can choose from (built-in resource "UIThemes"), in the
// order the choice stores them. Loaded once per run on first use; without a usable resource the
// list holds the game's own look alone.
class UIThemes {
    ENGINE_CLASS(UIThemes)
public:
    static constexpr const char* kResourceName = "UIThemes";
    static constexpr const char* kKind = "UIThemes";
    // Where the player's choice (a position in the list) is kept.
    static constexpr const char* kChoiceKey = "SelectedThemeIndex";

    struct Theme {
        std::string Name;
        UI_ColorBlock Colors;
    };
    std::vector<Theme> Themes;

    // The game's own look: blue button faces with white labels on a dark blue ground.
    static Theme DefaultTheme();

    static UIThemes& Instance();
    static int getThemeCount();

    // Reads a record from a resource's JSON text. A colour is [red, green, blue, alpha], each from
    // 0 to 1; a bad colour keeps the default theme's, a theme that is not an object stays in its
    // place as the default theme, so the positions after it keep their meaning. An empty or
    // missing list is the default theme alone. nullopt (logged) when the text is not such a record.
    static std::optional<UIThemes> FromJson(std::string_view text, std::string_view source);

    static void ResetClassState();

private:
    static std::unique_ptr<UIThemes> instance;
};

}  // namespace zunk
