/*
 * Uses the active scene's name as a preference key: while the key is missing OnLoad is shown, and
 * writing it makes later visits hide OnLoad.
 */
#include "frame/FirstTimeSceneLoad.h"

#include "platform/core/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"

namespace zunk {

void FirstTimeSceneLoad::Start() {
    const std::string& key = engine::SceneManager::GetActiveSceneName();
    bool visited = engine::PlayerPrefs::HasKey(key);
    if (auto* target = OnLoad.get()) target->SetActive(!visited);
    if (!visited) engine::PlayerPrefs::SetInt(key, 1);
}

ENGINE_REFLECT(FirstTimeSceneLoad) {
    ENGINE_FIELD(OnLoad);
}

}  // namespace zunk
