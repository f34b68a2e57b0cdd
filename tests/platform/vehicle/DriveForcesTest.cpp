#include <gtest/gtest.h>

#include <optional>

#include "platform/vehicle/DriveForces.h"
#include "platform/vehicle/SpeedUnits.h"

using namespace engine::vehicle;

namespace {

// The car's default drivetrain: 6500 N pulling away, 130 kW, 180 km/h (50 m/s), 30 km/h in
// reverse, 10000 N of brake (60 % front), 8000 N of hand brake, 300 N rolling, 1800 N engine braking.
DriveTuning Tuning(DriveType type = DriveType::FrontWheelDrive, bool engineRunning = true) {
    DriveTuning t;
    t.driveType = type;
    t.engineRunning = engineRunning;
    t.motorForce = 6500;
    t.enginePower = 130;
    t.topSpeed = 180;
    t.reverseTopSpeed = 30;
    t.brakeForce = 10000;
    t.handBrakeForce = 8000;
    t.rollingResistance = 300;
    t.engineBraking = 1800;
    return t;
}

DriveCommand Pedals(float throttle, float brake = 0, float handBrake = 0) {
    DriveCommand c;
    c.throttle = throttle;
    c.brake = brake;
    c.handBrake = handBrake;
    return c;
}

struct Wheels {
    float fl, fr, rl, rr;
};

TEST(DriveForcesTest, PedalsSpeedAndDrivetrainGiveEachWheelItsForces) {
    const auto fwd = Tuning();
    const auto rwd = Tuning(DriveType::RearWheelDrive);
    const auto awd = Tuning(DriveType::AllWheelDrive);
    const auto off = Tuning(DriveType::FrontWheelDrive, false);
    const std::optional<bool> kept;  // the gear stays as it was
    const float top = 180 / kKmhPerMps;
    const float reverseTop = 30 / kKmhPerMps;
    struct Case {
        const char* name;
        DriveTuning tuning;
        DriveCommand command;
        float speed;  // m/s forward
        float brake;
        std::optional<bool> reversing;
        Wheels engine;  // N
        Wheels brakes;  // N
    };
    // Rolling resistance is 75 N a wheel; the driven wheels' share comes off the drive, and
    // without throttle the engine brakes through the driven wheels.
    // clang-format off
    const Case cases[] = {
        {"full throttle at rest", fwd, Pedals(1), 0, 0, false, {3175, 3175, 0, 0}, {75, 75, 75, 75}},
        // Above 20 m/s the power limits the drive: 130 kW / 26 m/s = 5000 N.
        {"full throttle at 26 m/s", fwd, Pedals(1), 26, 0, false, {2425, 2425, 0, 0}, {75, 75, 75, 75}},
        {"at top speed the governor", fwd, Pedals(1), top, 0, false, {0, 0, 0, 0}, {75, 75, 75, 75}},
        {"full throttle past top speed", fwd, Pedals(1), top + 5, 0, false, {0, 0, 0, 0}, {75, 75, 75, 75}},
        {"reverse from rest: half the drive", fwd, Pedals(-1), 0, 0, true, {-1550, -1550, 0, 0}, {75, 75, 75, 75}},
        {"reverse at its top speed", fwd, Pedals(-1), -reverseTop, 0, true, {0, 0, 0, 0}, {75, 75, 75, 75}},
        {"reverse while creeping forward", fwd, Pedals(-1), 0.4f, 0, true, {-1550, -1550, 0, 0}, {75, 75, 75, 75}},
        {"reverse pedal while moving forward", fwd, Pedals(-1), 10, 1, kept, {0, 0, 0, 0}, {3975, 3975, 2075, 2075}},
        {"throttle while rolling backwards", fwd, Pedals(1), -5, 1, kept, {0, 0, 0, 0}, {3975, 3975, 2075, 2075}},
        {"brake alone never engages reverse", fwd, Pedals(0, 0.5f), 0, 0.5f, kept, {0, 0, 0, 0}, {2475, 2475, 1075, 1075}},
        {"a foot resting on the brake", fwd, Pedals(1, 0.04f), 0, 0.04f, false, {3175, 3175, 0, 0}, {195, 195, 155, 155}},
        {"a pressed brake cuts the drive", fwd, Pedals(1, 0.05f), 0, 0.05f, false, {0, 0, 0, 0}, {225, 225, 175, 175}},
        {"hand brake", fwd, Pedals(0, 0, 1), 10, 0, kept, {0, 0, 0, 0}, {975, 975, 4075, 4075}},
        {"coasting", fwd, Pedals(0), 10, 0, kept, {0, 0, 0, 0}, {975, 975, 75, 75}},
        {"engine off: no drive", off, Pedals(1), 0, 0, false, {0, 0, 0, 0}, {75, 75, 75, 75}},
        {"engine off, coasting", off, Pedals(0), 10, 0, kept, {0, 0, 0, 0}, {75, 75, 75, 75}},
        {"rear wheel drive", rwd, Pedals(1), 0, 0, false, {0, 0, 3175, 3175}, {75, 75, 75, 75}},
        {"rear wheel drive, hand brake", rwd, Pedals(1, 0, 1), 0, 0, false, {0, 0, 0, 0}, {75, 75, 4075, 4075}},
        {"rear wheel drive coasting", rwd, Pedals(0), 10, 0, kept, {0, 0, 0, 0}, {75, 75, 975, 975}},
        {"all wheel drive", awd, Pedals(1), 0, 0, false, {1550, 1550, 1550, 1550}, {75, 75, 75, 75}},
        // The front wheels keep their quarter while the rear ones are held.
        {"all wheel drive, hand brake", awd, Pedals(1, 0, 1), 0, 0, false, {1550, 1550, 0, 0}, {75, 75, 4075, 4075}},
        {"all wheel drive coasting", awd, Pedals(0), 10, 0, kept, {0, 0, 0, 0}, {525, 525, 525, 525}},
    };
    // clang-format on
    for (const Case& c : cases) {
        const DriveForces f = ComputeDriveForces(c.tuning, c.command, c.speed);
        EXPECT_FLOAT_EQ(f.brake, c.brake) << c.name;
        EXPECT_EQ(f.reversing, c.reversing) << c.name;
        const float engine[] = {c.engine.fl, c.engine.fr, c.engine.rl, c.engine.rr};
        const float brakes[] = {c.brakes.fl, c.brakes.fr, c.brakes.rl, c.brakes.rr};
        for (int w = 0; w < kWheelCount; ++w) {
            EXPECT_NEAR(f.engineForce[w], engine[w], 0.01f) << c.name << ", wheel " << w;
            EXPECT_NEAR(f.brakeNewtons[w], brakes[w], 0.01f) << c.name << ", wheel " << w;
        }
    }
}

// The drive fades out over the last 3 % (1.5 m/s) below top speed.
TEST(DriveForcesTest, TheGovernorFadesTheDriveOutJustBelowTopSpeed) {
    const float top = 180 / kKmhPerMps;
    const float available = 130000 / (top - 0.75f);
    const DriveForces half = ComputeDriveForces(Tuning(), Pedals(1), top - 0.75f);
    EXPECT_NEAR(half.engineForce[0], (available * 0.5f - 150) / 2, 0.05f);
    const DriveForces below = ComputeDriveForces(Tuning(), Pedals(1), top - 1.6f);
    EXPECT_NEAR(below.engineForce[0], (130000 / (top - 1.6f) - 150) / 2, 0.05f);
}

}  // namespace
