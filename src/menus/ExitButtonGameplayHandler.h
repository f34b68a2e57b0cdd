#pragma once
#include <string>

#include "menus/ExitDialogueHandler.h"

namespace zunk {

// The gameplay exit dialog: yes leaves the level for the main menu, no closes the dialog.
class ExitButtonGameplayHandler : public ExitDialogueHandler {
    ENGINE_COMPONENT(ExitButtonGameplayHandler, ExitDialogueHandler)
public:
    // Taken from the gameplay settings' main menu name when the dialog starts.
    std::string GameplayExitSceneName;

    // Through the loading scene, then the back-to-main-menu ad event.
    void ExitGameplayYesPressed();
    void ExitGameplayNoPressed();

protected:
    void Opened() override;
};

}  // namespace zunk
