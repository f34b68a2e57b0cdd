/*
 * Gameplay's version of the shared exit dialog: opening it raises an ad event and takes the scene
 * to return to, yes loads that scene, and no goes to the base class's Close.
 */
#include "menus/ExitButtonGameplayHandler.h"

#include "frame/ZUNKApplication.h"
#include "frame/ZUNKGameplaySettings.h"
#include "menus/AdControllerCall.h"

namespace zunk {

ENGINE_REFLECT(ExitButtonGameplayHandler) {
    ENGINE_FIELD(GameplayExitSceneName);
    ENGINE_METHOD(ExitGameplayYesPressed);
    ENGINE_METHOD(ExitGameplayNoPressed);
}

void ExitButtonGameplayHandler::Opened() {
    CallAdController("ShowGameplayExitDialogueAdd");
    GameplayExitSceneName = ZUNKGameplaySettings::getMAIN_MENU_NAME();
}

void ExitButtonGameplayHandler::ExitGameplayYesPressed() {
    // This also sets the time scale to 1 before the load. A second press stops here, so the load
    // is requested once.
    if (!LeaveAtFullTime()) return;
    // Pressed before the dialog started (a script's call), the name is not taken yet.
    if (GameplayExitSceneName.empty()) GameplayExitSceneName = ZUNKGameplaySettings::getMAIN_MENU_NAME();
    ZUNKApplication::LoadLevel(GameplayExitSceneName);
    CallAdController("ShowBackToMainMenuScreenAdd");
}

void ExitButtonGameplayHandler::ExitGameplayNoPressed() {
    Close();
}

}  // namespace zunk
