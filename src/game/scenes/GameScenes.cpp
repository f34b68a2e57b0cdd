/*
 * Ties each scene name to the function that builds the scene, so the rest of the game can open
 * scenes by name alone.
 */
#include "game/scenes/GameScenes.h"

#include "game/scenes/AdsTestScene.h"
#include "game/scenes/EventSceneParts.h"
#include "game/scenes/SceneBuilders.h"
#include "platform/core/SceneManager.h"

namespace zunk {

// Has to run before the first scene is opened by name. A new scene needs its line here, and a
// renamed one needs every place that loads it by text changed too.
void RegisterGameScenes() {
    engine::SceneManager::Register(kStartScene, scenes::BuildStartLoading);
    engine::SceneManager::Register("ZUNKInGameLoadingAnimated", scenes::BuildLoadingAnimated);
    engine::SceneManager::Register(kStartRoutingScene, scenes::BuildStartRouting);
    engine::SceneManager::Register("CharacterSelection", scenes::BuildCharacterSelection);
    engine::SceneManager::Register("MainMenu", scenes::BuildMainMenu);
    engine::SceneManager::Register("MainMenu_TB", scenes::BuildMainMenuTB);
    engine::SceneManager::Register("LevelSelection", scenes::BuildLevelSelection);
    // EventSceneParts.cpp keeps this same text as kSceneName for the hub's Events button; change
    // the two together.
    engine::SceneManager::Register("EventSelection", scenes::BuildEventSelection);
    engine::SceneManager::Register("CarSelection", scenes::BuildCarSelection);
    engine::SceneManager::Register("VehicleSelection", scenes::BuildVehicleSelection);
    // Both spellings are in use for the one gameplay scene.
    engine::SceneManager::Register("Gameplay", scenes::BuildGameplay);
    engine::SceneManager::Register("GamePlay", scenes::BuildGameplay);
    engine::SceneManager::Register("ProductPurchase", scenes::BuildProductPurchase);
    engine::SceneManager::Register("Store", scenes::BuildStore);
    // The ads test scene brings its own registration, so its name is not listed here.
    scenes::RegisterAdsTestScene();
}

}  // namespace zunk
