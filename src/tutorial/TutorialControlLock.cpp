/*
 * Filters the keyboard's drive command by which tutorial controls are on screen, and reports the
 * use of a shown one. ReadDrive alters the command it hands to the car, while Update reads the raw
 * axes itself, so the locks do not affect what counts as a press. Both look at the same three
 * control objects, but a missing one counts as free for driving and as not shown for teaching.
 */
#include "tutorial/TutorialControlLock.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/services/Input.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarInput.h"

namespace zunk {

ENGINE_REFLECT(TutorialControlLock) {
    ENGINE_FIELD(AccelerateControl);
    ENGINE_FIELD(SteerControl);
    ENGINE_FIELD(BrakeControl);
    ENGINE_FIELD(Tests);
}

namespace {

using engine::vehicle::CarController;
using engine::vehicle::CarInput;

bool Free(const engine::Ref<engine::GameObject>& control) {
    const engine::GameObject* go = control.get();
    return !go || go->activeInHierarchy();
}

// Unlike Free, this fails for a missing control, so no step is completed through one that was not
// configured.
bool Shown(const engine::Ref<engine::GameObject>& control) {
    const engine::GameObject* go = control.get();
    return go && go->activeInHierarchy();
}

}  // namespace

void TutorialControlLock::Awake() {
    priority = kPriority;
}

engine::vehicle::DriveCommand TutorialControlLock::ReadDrive(const CarController& car) {
    CarInput* keyboard = GetComponent<CarInput>();
    if (!keyboard) return {};
    engine::vehicle::DriveCommand command = keyboard->ReadDrive(car);
    // Throttle is cut by sign, negative being the brake's side: with both pedals locked, 0.8
    // becomes 0 here, while -1 passes this line and becomes 0 in the brake's block.
    if (!Free(AccelerateControl)) command.throttle = std::min(command.throttle, 0.0f);
    if (!Free(BrakeControl)) {
        command.throttle = std::max(command.throttle, 0.0f);
        command.brake = 0.0f;
        command.handBrake = 0.0f;
    }
    if (!Free(SteerControl)) command.steer = 0.0f;
    return command;
}

const CarInput* TutorialControlLock::Keyboard() {
    // The reference can still yield a component that is already marked destroyed, so both are
    // tested.
    if (!keyboard_.get() || keyboard_->IsDestroyed()) keyboard_ = GetComponent<CarInput>();
    return keyboard_.get();
}

const CarController* TutorialControlLock::Car() {
    if (!car_.get() || car_->IsDestroyed()) car_ = GetComponent<CarController>();
    return car_.get();
}

bool TutorialControlLock::CanTeach() {
    const CarController* car = Car();
    // The countdown, or a level that is over.
    if (!car || !car->canControl) return false;
    // Pause, outcome and dialog screens slow the game down; keys pressed behind them teach nothing.
    return engine::Time::timeScale() >= 1.0f;
}

bool TutorialControlLock::Outranked() const {
    bool outranked = false;
    gameObject().ForEachComponent<engine::vehicle::VehicleInputSource>(
        [&](engine::vehicle::VehicleInputSource* source) {
            // Strictly higher: a source of equal priority does not count as having taken the car.
            outranked |= source != this && source->isActiveAndEnabled() && source->priority > priority;
        });
    return outranked;
}

void TutorialControlLock::Update() {
    TutorialCompleteTests* tests = Tests.get();
    const CarInput* keyboard = Keyboard();
    if (!tests || !keyboard || !CanTeach()) return;
    const float throttle = engine::Input::GetAxisRaw(keyboard->throttleAxis);
    const float steer = engine::Input::GetAxisRaw(keyboard->steerAxis);
    const bool handBrake = engine::Input::GetKey(engine::KeyCode::Space);
    // Most frames touch no control; who drives is asked only when one is used.
    const bool used = std::abs(throttle) >= kUsedAxis || std::abs(steer) >= kUsedAxis || handBrake;
    if (!used || Outranked()) return;
    // More than one step can be reported in a frame; the manager sorts out which of them counts.
    // The Shown tests keep a press from completing a lesson whose control is still hidden, such as
    // during the delay before its hint.
    if (throttle >= kUsedAxis && Shown(AccelerateControl)) tests->DriveCarPressed();
    if (std::abs(steer) >= kUsedAxis && Shown(SteerControl)) tests->RacePressed();
    if ((throttle <= -kUsedAxis || handBrake) && Shown(BrakeControl)) tests->BrakePressed();
}

}  // namespace zunk
