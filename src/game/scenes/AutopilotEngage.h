#pragma once
#include "platform/core/GameObject.h"
#include "platform/vehicle/AIDriver.h"

namespace zunk {

// Hands the car to its AI driver when its object is switched on; the gameplay scene puts it
// among the in-play interface, so the autopilot waits for the countdown like a player would.
class AutopilotEngage : public engine::Component {
    ENGINE_COMPONENT(AutopilotEngage, engine::Component)
public:
    engine::Ref<engine::vehicle::AIDriver> driver;

    void OnEnable() override;
};

}  // namespace zunk
