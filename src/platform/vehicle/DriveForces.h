#pragma once
// The pedals' work: what the drivetrain, the driver's command and the speed ask of each wheel.
#include <optional>

#include "platform/core/FieldCodec.h"
#include "platform/vehicle/VehicleInputSource.h"

namespace engine::vehicle {

ENGINE_ENUM(DriveType, int, FrontWheelDrive = 0, RearWheelDrive = 1, AllWheelDrive = 2)

inline constexpr int kWheelCount = 4;   // front left, front right, rear left, rear right
inline constexpr int kFrontWheels = 2;  // wheels 0 and 1 are the front pair

// Below this (m/s) the car counts as stopped: a held brake then engages reverse, and the other
// way round.
inline constexpr float kStopSpeed = 0.5f;

bool IsDriven(DriveType type, int wheel);

// The drivetrain as it stands, with settings already checked for range.
struct DriveTuning {
    DriveType driveType = DriveType::FrontWheelDrive;
    bool engineRunning = true;       // off: no drive force and no engine braking
    float motorForce = 0.0f;         // N at the driven wheels, full throttle, pulling away
    float enginePower = 0.0f;        // kW; limits the drive force higher up
    float topSpeed = 0.0f;           // km/h
    float reverseTopSpeed = 0.0f;    // km/h
    float brakeForce = 0.0f;         // N over all wheels, full brake
    float handBrakeForce = 0.0f;     // N on the rear wheels
    float rollingResistance = 0.0f;  // N, tyres and drivetrain
    float engineBraking = 0.0f;      // N while the engine runs and the throttle is released
};

struct DriveForces {
    float brake = 0.0f;  // 0..1, the brake applied: the pedal, or a throttle against the motion
    // True: reverse gear engaged, false: forward gear; empty: the gear stays as it was.
    std::optional<bool> reversing;
    float engineForce[kWheelCount] = {};   // N along the chassis' forward axis
    float brakeNewtons[kWheelCount] = {};  // N the wheel's brake resists its rolling with, never pushing back
};

// `forwardSpeed` is m/s along the chassis' forward axis, negative while rolling backwards. The
// command is already clamped to its ranges.
DriveForces ComputeDriveForces(const DriveTuning& tuning, const DriveCommand& command, float forwardSpeed);

}  // namespace engine::vehicle
