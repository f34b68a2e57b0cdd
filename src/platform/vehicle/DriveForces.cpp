// Throttle, brake and hand brake turned into each wheel's engine and brake force.
#include "platform/vehicle/DriveForces.h"

#include <algorithm>
#include <cmath>

#include "platform/vehicle/SpeedUnits.h"

namespace engine::vehicle {

namespace {

// Reverse gear gives this share of the forward drive.
constexpr float kReverseDriveShare = 0.5f;
// The front wheels take this share of the service brake.
constexpr float kFrontBrakeShare = 0.6f;
// A pedal below this is a foot resting on it: it does not cut the drive.
constexpr float kBrakeCutsDrive = 0.05f;

// The share of full drive left as the car closes on its top speed (m/s): the drive fades out
// over the last few per cent, so the car settles just under it on flat ground.
float Governor(float speed, float top) {
    if (!(top > 0.0f)) return 0.0f;
    const float band = std::max(0.03f * top, kStopSpeed);
    return std::clamp((top - speed) / band, 0.0f, 1.0f);
}

}  // namespace

bool IsDriven(DriveType type, int wheel) {
    switch (type) {
        case DriveType::FrontWheelDrive:
            return wheel < kFrontWheels;
        case DriveType::RearWheelDrive:
            return wheel >= kFrontWheels;
        case DriveType::AllWheelDrive:
            return true;
    }
    return wheel < kFrontWheels;
}

DriveForces ComputeDriveForces(const DriveTuning& t, const DriveCommand& command, float forward) {
    DriveForces out;
    float brake = command.brake;
    float drive = 0.0f;
    // One pedal for both ways: against the motion it brakes, from a stop it drives.
    if (command.throttle < 0.0f) {
        if (forward > kStopSpeed) {
            brake = std::max(brake, -command.throttle);
        } else {
            out.reversing = true;
            drive = command.throttle;
        }
    } else if (command.throttle > 0.0f) {
        if (forward < -kStopSpeed) {
            brake = std::max(brake, command.throttle);
        } else {
            out.reversing = false;
            drive = command.throttle;
        }
    }
    out.brake = brake;

    float force = 0.0f;  // N over the driven wheels
    if (t.engineRunning && drive != 0.0f && brake < kBrakeCutsDrive) {
        // Full force pulls away; higher up the engine's power is what limits it.
        const float rolling = std::max(std::abs(forward), 1.0f);
        const float available = std::min(t.motorForce, t.enginePower * 1000.0f / rolling);
        if (drive > 0.0f)
            force = available * drive * Governor(forward, t.topSpeed / kKmhPerMps);
        else
            force =
                -available * kReverseDriveShare * -drive * Governor(-forward, t.reverseTopSpeed / kKmhPerMps);
    }
    int drivenCount = 0;
    for (int w = 0; w < kWheelCount; ++w) drivenCount += IsDriven(t.driveType, w) ? 1 : 0;
    const bool handBrakeOn = command.handBrake > 0.0f;
    // The driven wheels' share of the rolling resistance comes off the drive first.
    if (force != 0.0f) {
        const float resisted = t.rollingResistance * static_cast<float>(drivenCount) / kWheelCount;
        force = std::copysign(std::max(0.0f, std::abs(force) - resisted), force);
    }

    for (int w = 0; w < kWheelCount; ++w) {
        const bool front = w < kFrontWheels;
        // The hand brake holds the rear wheels, so they stop driving; the others keep their share.
        const bool driven = IsDriven(t.driveType, w) && !(handBrakeOn && !front);
        out.engineForce[w] = driven && force != 0.0f ? force / static_cast<float>(drivenCount) : 0.0f;
        // A wheel that does not drive rolls against its brake.
        float resist = t.rollingResistance / kWheelCount;
        if (t.engineRunning && drive == 0.0f && IsDriven(t.driveType, w))
            resist += t.engineBraking / static_cast<float>(drivenCount);
        float newtons =
            resist + t.brakeForce * brake * (front ? kFrontBrakeShare : 1.0f - kFrontBrakeShare) / 2.0f;
        if (!front) newtons += t.handBrakeForce * command.handBrake / 2.0f;
        out.brakeNewtons[w] = newtons;
    }
    return out;
}

}  // namespace engine::vehicle
