#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
}

namespace engine::vehicle {

// The dashboard's turn-indicator lamps. Every frame each lamp object is told "TurnOn" or
// "TurnOff", by name, according to the active player vehicle's indicator; the lamp's own
// components do the blinking from the vehicle's indicatorTimer. Without an active vehicle the
// lamps are told nothing.
class VehicleDashboard final : public Component {
    ENGINE_COMPONENT(VehicleDashboard, Component)
public:
    Ref<GameObject> leftIndicatorLamp;
    Ref<GameObject> rightIndicatorLamp;

    void Update() override;
};

}  // namespace engine::vehicle
