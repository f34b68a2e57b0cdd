#pragma once

namespace engine {
class GameObject;
class Prefab;
}  // namespace engine

// The back key of each scene and the two exit dialogs.
namespace zunk::scenes {

// The main menu's exit dialog ("MainMenuExitDialogue": "ExitYesButton" quits, "ExitNoButton"
// closes) and the gameplay one ("GameplayExitDialogue": "ExitGameplayYesButton" leaves for the
// main menu, "ExitGameplayNoButton" closes), each on a canvas of its own in the player's theme.
const engine::Prefab& MainMenuExitDialogueTemplate();
const engine::Prefab& GameplayExitDialogueTemplate();

// The main menu's back key and its exit button ("GameExitButton") on `canvas`; before the menu
// is themed, so the button wears the theme.
void AddMainMenuBackKey(engine::GameObject& canvas);
// The gameplay scene's back key with its exit dialog; it also hides the banner for play.
void AddGameplayBackKey();
// A selection screen's back key, straight to `mainMenuScene`; it shows the banner.
void AddSelectionScreenBackKey(const char* mainMenuScene);
// Any other menu scene's back key, straight to `backScene`; it shows the banner.
void AddBackHandler(const char* backScene);

}  // namespace zunk::scenes
