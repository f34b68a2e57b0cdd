/*
 * Start asks the scene manager for the stored scene and stops there if it accepts; otherwise
 * ReportUnloadableScene decides whether the fallback scene is loaded.
 */
#include "frame/ZUNKInGameLoading.h"

#include <string>

#include "frame/SceneFallback.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"

namespace zunk {

void ZUNKInGameLoading::Start() {
    std::string scene = engine::PlayerPrefs::GetString("ZUNKSceneToLoadName");
    if (engine::SceneManager::LoadScene(scene)) return;
    if (ReportUnloadableScene(scene)) engine::SceneManager::LoadScene(kFallbackScene);
}

ENGINE_REFLECT(ZUNKInGameLoading) {}

}  // namespace zunk
