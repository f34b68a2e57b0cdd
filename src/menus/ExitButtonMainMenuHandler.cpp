/*
 * The main menu's version of the shared exit dialog: it adds an ad event and a log line on
 * opening, and leaves the time scale to the base class.
 */
#include "menus/ExitButtonMainMenuHandler.h"

#include "menus/AdControllerCall.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"

namespace zunk {

ENGINE_REFLECT(ExitButtonMainMenuHandler) {
    ENGINE_METHOD(ExitGameplayYesPressed);
    ENGINE_METHOD(ExitGameplayNoPressed);
}

void ExitButtonMainMenuHandler::Opened() {
    CallAdController("ShowMainMenuExitDialogueAdd");
    engine::Log::Info("Exit Dialogue");
}

void ExitButtonMainMenuHandler::ExitGameplayYesPressed() {
    // True only for the first press, so a repeated one does not ask to quit again.
    if (!LeaveAtFullTime()) return;
    engine::Log::Info("Quting Application");
    engine::Application::Quit();
}

void ExitButtonMainMenuHandler::ExitGameplayNoPressed() {
    Close();
}

}  // namespace zunk
