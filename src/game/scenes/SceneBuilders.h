#pragma once

namespace engine {
class GameObject;
}
namespace zunk {
class ASyncSceneLoader;
class MainMenuButtons;
}  // namespace zunk

// One builder per named scene.
namespace zunk::scenes {

void BuildStartLoading();
void BuildLoadingAnimated();
// The animated loading screen (a black cover fading out, the loading screen fading in, a fill
// bar, a caption mask and a percentage following the load) and its loader, which starts nothing.
ASyncSceneLoader* AddLoadingScreen();
// After start-up: a first-time player goes to the character selection, everyone else to the main menu.
void BuildStartRouting();
void BuildCharacterSelection();
void BuildMainMenu();
void BuildMainMenuTB();
// The main menu's rate-us dialog over `canvas`, its buttons bound to `buttons`.
engine::GameObject* AddRateUsDialogue(engine::GameObject& canvas, MainMenuButtons* buttons);
// One button per level of assets/levels.json, open up to the player's progress.
void BuildLevelSelection();
// The mission levels and vehicles from assets/levels.json and assets/vehicles.json.
void BuildGameplay();
// The chosen character's driver, seated on `car` when it starts.
void AddDynamicDriver(engine::GameObject& car);
void AddRatingPrompt();  // the rating prompt, created once in the first scene
void AddAdController();  // the ad controller, created once in the first scene and kept for the run

}  // namespace zunk::scenes
