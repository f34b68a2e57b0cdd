#pragma once
#include <string>

#include "menus/ContentType.h"
#include "platform/core/GameObject.h"
#include "platform/services/Math.h"

namespace zunk {
class UI_ColorSelector;
}

// Small helpers the scene builders share to lay out interface objects.
namespace zunk::ui {

engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0);
// A rectangle anchored at the parent's centre.
engine::GameObject* MakeRect(const std::string& name, engine::GameObject& parent, engine::Vector2 position,
                             engine::Vector2 size);
// The face of the game's buttons: white labels read on it.
inline engine::Color ButtonFace() {
    return {0.2f, 0.45f, 0.8f, 1.0f};
}

// A rectangle filling its parent, drawn in one colour.
engine::GameObject* MakePanel(const std::string& name, engine::GameObject& parent, engine::Color color);
// White text centred in its rectangle.
engine::GameObject* MakeLabel(const std::string& name, engine::GameObject& parent, const std::string& text,
                              engine::Vector2 position, engine::Vector2 size, int fontSize = 32);

// An applier of the player's colour theme on `element`. A button's face turns white, so the
// button's state tints, which the theme sets, are the colours it shows.
void AddTheme(engine::GameObject& element, ContentType type, bool inverted = false);
// The theme selector of the scene being built, following the player's choice; made on first use,
// so controls that choose a theme can be bound to it before the menu is themed.
UI_ColorSelector& ThemeSelector();
// Puts a built menu in the player's colour theme: the scene's theme selector, and an applier on
// every button and dropdown (main), every text (main on a button or dropdown, secondary
// elsewhere) and every panel filling the canvas (secondary), inactive ones included.
void ThemeMenu(engine::GameObject& canvas);

}  // namespace zunk::ui
