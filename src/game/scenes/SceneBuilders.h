#pragma once

namespace engine {
class GameObject;
}
namespace zunk {
class MainMenuButtons;
}

// One builder per named scene.
namespace zunk::scenes {

void BuildStartLoading();
void BuildLoadingAnimated();
void BuildMainMenu();
void BuildMainMenuTB();
// The main menu's rate-us dialog over `canvas`, its buttons bound to `buttons`.
engine::GameObject* AddRateUsDialogue(engine::GameObject& canvas, MainMenuButtons* buttons);
// One button per level of assets/levels.json, open up to the player's progress.
void BuildLevelSelection();
// The mission levels and vehicles from assets/levels.json and assets/vehicles.json.
void BuildGameplay();
void BuildProductPurchase();  // the item store; its back button returns to "ProductBackScene"
void BuildStore();            // the store; its back button returns to "StoreBackScene"
void AddRatingPrompt();       // the rating prompt, created once in the first scene
void AddAdController();       // the ad controller, created once in the first scene and kept for the run

}  // namespace zunk::scenes
