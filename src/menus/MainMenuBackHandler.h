#pragma once
#include "menus/ExitDialogueToggle.h"

namespace zunk {

// The main menu's back key and its on-screen exit button: both open the exit dialog, which asks
// whether to quit the game. A menu shows the banner: once the ad networks have started (their
// start shows it the first time), the main menu shows it again, since gameplay hid it.
class MainMenuBackHandler : public ExitDialogueToggle {
    ENGINE_COMPONENT(MainMenuBackHandler, ExitDialogueToggle)
public:
    void Start() override;
    void GameExitButtonPressed();
};

}  // namespace zunk
