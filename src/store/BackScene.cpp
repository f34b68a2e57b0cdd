/*
 * Reads a scene name from the preferences and passes it unchanged to the level loader.
 */
#include "store/BackScene.h"

#include "frame/ZUNKApplication.h"
#include "platform/prefs/PlayerPrefs.h"

namespace zunk {

void LoadBackScene(std::string_view key) {
    ZUNKApplication::LoadLevel(engine::PlayerPrefs::GetString(key));
}

}  // namespace zunk
