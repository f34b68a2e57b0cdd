#pragma once
#include "menus/ExitDialogueToggle.h"

namespace zunk {

// The gameplay scene's back key, which opens the dialog asking whether to leave for the main
// menu. It also takes the banner away for play and reports the start of gameplay to the ads.
class GamePlaySceneBackHandler : public ExitDialogueToggle {
    ENGINE_COMPONENT(GamePlaySceneBackHandler, ExitDialogueToggle)
public:
    void Start() override;
};

}  // namespace zunk
