#pragma once
#include <string>

#include "platform/vehicle/VehicleInputSource.h"

namespace engine::vehicle {

// The player's driving input from engine::Input: the vertical axis (W/S, Up/Down) is the
// throttle and brake, the horizontal axis (A/D, Left/Right) steers, Space pulls the hand brake,
// Q and E toggle the turn indicators. Scripts drive it through Input::SetAxisOverride.
class CarInput final : public VehicleInputSource {
    ENGINE_COMPONENT(CarInput, VehicleInputSource)
public:
    std::string throttleAxis = "Vertical";
    std::string steerAxis = "Horizontal";
    // Off: the raw axes, without the engine's smoothing.
    bool smoothAxes = true;
    bool indicatorKeys = true;

    DriveCommand ReadDrive(const CarController& car) override;
    void Update() override;
};

}  // namespace engine::vehicle
