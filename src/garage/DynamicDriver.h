#pragma once
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"

namespace zunk {

// On a playable vehicle: seats a copy of the chosen character's driver model, makes it blink
// with the vehicle's spawn effect (slot 2) and hands its steering wheel the vehicle's body.
class DynamicDriver : public engine::Component {
    ENGINE_COMPONENT(DynamicDriver, engine::Component)
public:
    static constexpr std::size_t kDriverSlot = 2;  // in the VehicleEffect's object list

    engine::Ref<engine::GameObject> Parent;
    std::vector<engine::Prefab> Drivers;
    engine::Ref<engine::GameObject> DriverInstance;

    void Start() override;
};

}  // namespace zunk
