#pragma once
#include "platform/core/GameObject.h"

namespace zunk {

// Test-scene buttons that reach the ad controller the way scripts do: through AdInitializerJS.
class AdCallingTestJS : public engine::Component {
    ENGINE_COMPONENT(AdCallingTestJS, engine::Component)
public:
    void ShowStartButtonPressAdd();
    void ShowGamePlayStartAdd();
    void ShowGamePausedAdd();
    void ShowGameCompleteScreenAdd();
    void ShowGameFaillScreenAdd();
    void ShowBackToMainMenuScreenAdd();
    void ShowSelectionScreenEntredAd();
    void ShowGameStartedAdd();
};

}  // namespace zunk
