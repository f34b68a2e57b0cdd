#pragma once

namespace engine {
class GameObject;
class Prefab;
}  // namespace engine
namespace zunk {
class GameplayScreensHandler;
class MainMenuButtons;
}  // namespace zunk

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
// The once-a-run daily reward check of a menu, with the dialog template it opens.
void AddDailyRewards();
const engine::Prefab& DailyRewardDialogueTemplate();
// The cards of the level's card screen, when rewards.json gives card gifts after a level.
void AddCardGift(engine::GameObject& cardScreen, GameplayScreensHandler& screens);
void AddRatingPrompt();  // the rating prompt, created once in the first scene
void AddAdController();  // the ad controller, created once in the first scene and kept for the run

}  // namespace zunk::scenes
