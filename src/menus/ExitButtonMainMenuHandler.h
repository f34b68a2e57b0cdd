#pragma once
#include "menus/ExitDialogueHandler.h"

namespace zunk {

// The main menu's exit dialog: yes quits the game, no closes the dialog.
class ExitButtonMainMenuHandler : public ExitDialogueHandler {
    ENGINE_COMPONENT(ExitButtonMainMenuHandler, ExitDialogueHandler)
public:
    // The game ends after this frame, its preference writes committed.
    void ExitGameplayYesPressed();
    void ExitGameplayNoPressed();

protected:
    void Opened() override;
};

}  // namespace zunk
