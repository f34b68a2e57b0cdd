#include "game/scenes/GameScenes.h"

#include "game/scenes/AdsTestScene.h"
#include "game/scenes/SceneBuilders.h"
#include "platform/core/SceneManager.h"

namespace zunk {

void RegisterGameScenes() {
    engine::SceneManager::Register(kStartScene, scenes::BuildStartLoading);
    engine::SceneManager::Register("ZUNKInGameLoadingAnimated", scenes::BuildLoadingAnimated);
    engine::SceneManager::Register("MainMenu", scenes::BuildMainMenu);
    engine::SceneManager::Register("MainMenu_TB", scenes::BuildMainMenuTB);
    scenes::RegisterAdsTestScene();
}

}  // namespace zunk
