#pragma once

namespace engine {
class GameObject;
}

namespace zunk::scenes {

// The settings panel's theme choice: a "Theme" heading over one button per theme of UIThemes, in
// a column at the panel's left edge. A click wears the theme at once and keeps the choice.
void AddThemeChoice(engine::GameObject& panel);

}  // namespace zunk::scenes
