#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
}

namespace engine::vehicle {

// The dashboard's turn-indicator lamps. Each lamp object is told "TurnOn" or "TurnOff", by name,
// according to the active player vehicle's indicator: in the first frame with an active vehicle
// and whenever the state or the lamp changes; the lamp's own components do the blinking from the
// vehicle's indicatorTimer. Without an active vehicle the lamps are told nothing.
class VehicleDashboard final : public Component {
    ENGINE_COMPONENT(VehicleDashboard, Component)
public:
    Ref<GameObject> leftIndicatorLamp;
    Ref<GameObject> rightIndicatorLamp;

    void Update() override;

private:
    struct Told {
        Ref<GameObject> lamp;  // a Ref: a destroyed lamp never matches one made in its place
        bool on = false;
    };
    void Tell(GameObject* lamp, bool on, Told& told);

    Told left_;
    Told right_;
};

}  // namespace engine::vehicle
