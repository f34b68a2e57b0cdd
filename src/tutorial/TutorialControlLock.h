#pragma once
#include "platform/core/GameObject.h"
#include "platform/vehicle/VehicleInputSource.h"
#include "tutorial/TutorialCompleteTests.h"

namespace engine::vehicle {
class CarInput;
class CarController;
}  // namespace engine::vehicle

namespace zunk {

// Sits between the keyboard and the car while the tutorial teaches the controls: a pedal or the
// steering the player has not been shown yet does nothing, and using one that is shown, while
// the car is the player's to drive, completes its step. A control that is not configured, or is
// gone, is free. The autopilot outranks it.
class TutorialControlLock : public engine::vehicle::VehicleInputSource {
    ENGINE_COMPONENT(TutorialControlLock, engine::vehicle::VehicleInputSource)
public:
    // Above the keyboard (0), below the AI driver (10).
    static constexpr int kPriority = 5;
    // How far an axis must be pushed to count as using it.
    static constexpr float kUsedAxis = 0.5f;

    engine::Ref<engine::GameObject> AccelerateControl;
    engine::Ref<engine::GameObject> SteerControl;
    engine::Ref<engine::GameObject> BrakeControl;
    engine::Ref<TutorialCompleteTests> Tests;

    void Awake() override;
    void Update() override;
    engine::vehicle::DriveCommand ReadDrive(const engine::vehicle::CarController& car) override;

private:
    // The player has the car and the game runs at full speed.
    bool CanTeach();
    // Another driver (the autopilot) has the car.
    bool Outranked() const;
    // The car's keyboard input and controller, looked up again only once gone (asked every frame).
    const engine::vehicle::CarInput* Keyboard();
    const engine::vehicle::CarController* Car();

    engine::Ref<engine::vehicle::CarInput> keyboard_;
    engine::Ref<engine::vehicle::CarController> car_;
};

}  // namespace zunk
