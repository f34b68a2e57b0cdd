/*
 * Adds an exit button to the inherited back key; both go through OpenExitDialogue, so neither
 * opens a second dialog over the first.
 */
#include "menus/MainMenuBackHandler.h"

#include "menus/AdControllerCall.h"

namespace zunk {

ENGINE_REFLECT(MainMenuBackHandler) {
    ENGINE_METHOD(GameExitButtonPressed);
}

void MainMenuBackHandler::Start() {
    if (AdControllerInitialized()) CallAdController("ShowBannerView");
}

void MainMenuBackHandler::GameExitButtonPressed() {
    OpenExitDialogue();
}

}  // namespace zunk
