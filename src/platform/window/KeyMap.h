#pragma once
#include <cstdint>

#include "platform/services/Input.h"

namespace engine {

// The engine key of an SDL keycode (SDL_Keycode, by the key's meaning in the user's layout);
// KeyCode::None for keys the engine has no name for.
KeyCode KeyFromSdl(std::int32_t sdlKeycode);

}  // namespace engine
