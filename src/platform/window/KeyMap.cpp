/*
 * Translates SDL keycodes into engine keys: runs of letters, digits and function keys by offset,
 * the remaining keys one by one, and anything else to KeyCode::None.
 */
#include "platform/window/KeyMap.h"

#include <SDL_keycode.h>

namespace engine {

KeyCode KeyFromSdl(std::int32_t sdlKeycode) {
    const SDL_Keycode k = sdlKeycode;
    // SDL's letter codes are consecutive, so SDLK_c lies 2 after SDLK_a and gives KeyCode::A + 2.
    // This holds only while KeyCode keeps its letters consecutive and in order too; the digits and
    // function keys below rely on the same.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
        // Both Enter keys give Return, so callers cannot tell them apart.
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        // A phone's back button arrives as this key.
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        default:
            return KeyCode::None;
    }
}

}  // namespace engine
