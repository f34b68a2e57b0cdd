#pragma once
#include <string>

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
// A car's ownership key in both garages: this prefix and the car's number in vehicles.json.
inline constexpr const char* kVehicleOwnershipPrefix = "Vehicle";
void AddRatingPrompt();  // the rating prompt, created once in the first scene
void AddAdController();  // the ad controller, created once in the first scene and kept for the run

}  // namespace zunk::scenes
