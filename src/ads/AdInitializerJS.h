#pragma once
#include "platform/core/GameObject.h"

namespace zunk {

// The bridge for scripts that can only send messages: each class-wide operation sends the
// message "<name>NonStatic" to the object carrying the bridge, where the ad controller's
// object-bound twin runs. The bridge must therefore sit on the controller's object.
class AdInitializerJS : public engine::Component {
    ENGINE_COMPONENT(AdInitializerJS, engine::Component)
public:
    static engine::Ref<engine::GameObject> CurrentgameObject;

    void Start() override;

    static void ShowStartButtonPressAdd();
    static void ShowGamePlayStartAdd();
    static void ShowGamePausedAdd();
    static void ShowGameCompleteScreenAdd();
    static void ShowGameFaillScreenAdd();
    static void ShowBackToMainMenuScreenAdd();
    static void ShowSelectionScreenEntredAd();
    static void ShowGameStartedAdd();
};

}  // namespace zunk
