/*
 * Fills the theme column of the settings panel with a heading and a run of buttons, each bound to
 * the shared selector by its theme's index. Themes beyond the number that fits get a log warning
 * instead of a button.
 */
#include "game/scenes/ThemeSceneParts.h"

#include <string>
#include <vector>

#include "game/scenes/SoundSceneParts.h"
#include "game/scenes/UiBuilder.h"
#include "menus/UIThemes.h"
#include "menus/UI_ColorSelector.h"
#include "platform/services/Log.h"

namespace zunk::scenes {

namespace {
// The column left of the volume rows, down to the panel's foot: the right edge is where the icon
// ads show, the top left corner where the banner does.
constexpr float kColumnX = -500.0f;
constexpr float kHeadingY = 130.0f;
constexpr float kFirstButtonY = 60.0f;
constexpr float kButtonStep = 70.0f;
const engine::Vector2 kButtonSize{180, 60};
// The sixth button stands at 60 - 5 * 70 = -290 and reaches down to -320; a seventh would be
// centred at -360.
constexpr int kButtonsThatFit = 6;
}  // namespace

void AddThemeChoice(engine::GameObject& panel) {
    UI_ColorSelector& selector = ui::ThemeSelector();
    ui::MakeLabel("ThemeTitle", panel, "Theme", {kColumnX, kHeadingY}, {180, 60}, 30);
    const std::vector<UIThemes::Theme>& themes = UIThemes::Instance().Themes;
    const int count = static_cast<int>(themes.size());
    if (count > kButtonsThatFit)
        engine::Log::Warning("Settings panel: " + std::string(UIThemes::kResourceName) + " lists " +
                             std::to_string(count) + " themes; only the first " +
                             std::to_string(kButtonsThatFit) + " get a button");
    for (int i = 0; i < count && i < kButtonsThatFit; ++i) {
        const std::string& name = themes[static_cast<std::size_t>(i)].Name;
        // An unnamed theme is captioned by its place counted from 1, so index 2 reads "Theme 3".
        // The selector still receives the index counted from 0.
        const std::string caption = name.empty() ? "Theme " + std::to_string(i + 1) : name;
        const float y = kFirstButtonY - kButtonStep * static_cast<float>(i);
        Bind(*ClickButton("Theme" + std::to_string(i + 1) + "Button", panel, caption, {kColumnX, y},
                          kButtonSize),
             &selector, "SelectTheme", std::to_string(i));
    }
}

}  // namespace zunk::scenes
