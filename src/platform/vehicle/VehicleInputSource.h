#pragma once
#include "platform/core/Component.h"

namespace engine::vehicle {

class CarController;

// What a driver asks of the car for one physics step.
struct DriveCommand {
    // Forward drive, -1..1. Negative brakes while the car rolls forward and, once it has stopped,
    // drives it backwards (a pedal as a keyboard player uses it).
    float throttle = 0.0f;
    // Service brake, 0..1; never engages reverse.
    float brake = 0.0f;
    // -1 (full left) .. 1 (full right).
    float steer = 0.0f;
    // Rear-wheel brake, 0..1.
    float handBrake = 0.0f;
};

// Something that drives a car: the keyboard, a script, an AI. The car on the same object reads
// the enabled source with the highest priority once per physics step; with none it rolls free.
class VehicleInputSource : public Component {
    ENGINE_COMPONENT(VehicleInputSource, Component)
public:
    int priority = 0;

    // Called by the car once per fixed step while this is its chosen source.
    virtual DriveCommand ReadDrive(const CarController& car) = 0;
};

}  // namespace engine::vehicle
