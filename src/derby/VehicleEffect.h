#pragma once
#include <vector>

#include "platform/core/GameObject.h"

namespace zunk {

// The spawn blink of a vehicle: its visual objects go off and on every 0.2 s of game time while
// the vehicle is being placed at the start of a level.
class VehicleEffect : public engine::Component {
    ENGINE_COMPONENT(VehicleEffect, engine::Component)
public:
    static constexpr double kBlinkInterval = 0.2;  // s of scaled time

    // The objects that blink; index 2 is the driver's slot, filled when the driver is placed.
    std::vector<engine::Ref<engine::GameObject>> Meshes;
    // The visibility the next blink step applies.
    bool value = false;

    // Starts the routine "BlinkMesh"; a blink already running is replaced, not doubled.
    void StartBlinking();
    // Stops "BlinkMesh" and shows every object at once.
    void StopBlinking();
    engine::Coroutine BlinkMesh();

private:
    void SetMeshesActive(bool active);
};

}  // namespace zunk
