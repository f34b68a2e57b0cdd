#pragma once
#include <string>

namespace engine {
class GameObject;
class Prefab;
}  // namespace engine
namespace zunk {
class ASyncSceneLoader;
class GameController;
class GameplayScreensHandler;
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
// MainMenu_TB's garage: the showroom cars, the "Cars" tab on the hub and the car selection panel
// it opens over `canvas`, the hub's.
void AddCarSelectionPanel(engine::GameObject& canvas);
// One button per level of assets/levels.json, open up to the player's progress.
void BuildLevelSelection();
// The mission levels and vehicles from assets/levels.json and assets/vehicles.json.
void BuildGameplay();
// The garage: one car of assets/vehicles.json at a time on a turntable, bought with coins.
void BuildCarSelection();
// The simpler car screen: browse, choose, drive.
void BuildVehicleSelection();
// Points the menu's Garage button at another garage scene.
void SendGarageButtonTo(const std::string& scene);
// The short fade each purchase attempt starts with, over `canvas`; it hides itself and lets clicks
// through.
engine::GameObject* AddBlackOut(engine::GameObject& canvas);
// A car's ownership key in both garages: this prefix and the car's number in vehicles.json.
inline constexpr const char* kVehicleOwnershipPrefix = "Vehicle";
// The chosen character's driver, seated on `car` when it starts.
void AddDynamicDriver(engine::GameObject& car);
// Level 0's lessons over the driving screen of `canvas`, each unlocking the control it teaches.
void AddTutorial(engine::GameObject& canvas, GameController& controller, int level);
// The loading screen's driving tips and its headline line.
void AddLoadingTips(engine::GameObject& screen);
void BuildProductPurchase();  // the item store; its back button returns to "ProductBackScene"
void BuildStore();            // the store; its back button returns to "StoreBackScene"
// The once-a-run daily reward check of a menu, with the dialog template it opens.
void AddDailyRewards();
const engine::Prefab& DailyRewardDialogueTemplate();
// The cards of the level's card screen, when rewards.json gives card gifts after a level.
void AddCardGift(engine::GameObject& cardScreen, GameplayScreensHandler& screens);
void AddRatingPrompt();  // the rating prompt, created once in the first scene
void AddAdController();  // the ad controller, created once in the first scene and kept for the run

}  // namespace zunk::scenes
