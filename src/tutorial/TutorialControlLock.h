#pragma once
#include "platform/core/GameObject.h"
#include "platform/vehicle/VehicleInputSource.h"
#include "tutorial/TutorialCompleteTests.h"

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
    // Whether the player is the one driving and the game runs at full speed.
    bool PlayerDrives() const;
};

}  // namespace zunk
