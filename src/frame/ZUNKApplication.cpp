/*
 * Changes scene by way of a stored target name and a loading scene, and keeps a per-run menu
 * counter.
 */
#include "frame/ZUNKApplication.h"

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"

namespace zunk {

int ZUNKApplication::MainMenuDisplayCount = 0;

void ZUNKApplication::LoadLevel(std::string name) {
    // Written before the load is requested, so the target is in place when the loading scene
    // starts.
    engine::PlayerPrefs::SetString("ZUNKSceneToLoadName", name);
    engine::SceneManager::LoadScene("ZUNKInGameLoadingAnimated");
}

ENGINE_REFLECT(ZUNKApplication) {
    ENGINE_FIELD(MainMenuDisplayCount);
    ENGINE_METHOD(LoadLevel);
    ENGINE_RESET([] { ZUNKApplication::MainMenuDisplayCount = 0; });
}

}  // namespace zunk
