/*
 * Samples the axes and Space into a fresh command whenever ReadDrive is called, while Update
 * separately watches the indicator keys and acts on the car directly.
 */
#include "platform/vehicle/CarInput.h"

#include "platform/core/GameObject.h"
#include "platform/services/Input.h"
#include "platform/vehicle/CarController.h"

namespace engine::vehicle {

ENGINE_REFLECT(CarInput) {
    ENGINE_FIELD(throttleAxis);
    ENGINE_FIELD(steerAxis);
    ENGINE_FIELD(smoothAxes);
    ENGINE_FIELD(indicatorKeys);
}

DriveCommand CarInput::ReadDrive(const CarController& /*car*/) {
    auto axis = [this](const std::string& name) {
        return smoothAxes ? Input::GetAxis(name) : Input::GetAxisRaw(name);
    };
    DriveCommand command;
    // Negative values stay in the throttle; command.brake is not set here.
    command.throttle = axis(throttleAxis);
    command.steer = axis(steerAxis);
    command.handBrake = Input::GetKey(KeyCode::Space) ? 1.0f : 0.0f;
    return command;
}

void CarInput::Update() {
    if (!indicatorKeys) return;
    const bool left = Input::GetKeyDown(KeyCode::Q);
    const bool right = Input::GetKeyDown(KeyCode::E);
    if (!left && !right) return;
    CarController* car = GetComponent<CarController>();
    if (!car || !car->canControl) return;
    // With both keys pressed in one frame the right toggle runs last and wins: from Left, the
    // first call switches off and the second sets Right.
    if (left) car->ToggleIndicator(TurnIndicator::Left);
    if (right) car->ToggleIndicator(TurnIndicator::Right);
}

}  // namespace engine::vehicle
