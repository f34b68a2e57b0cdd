/*
 * Holds the tables of component fields that content may set, each with its kind, range and unit.
 * The public functions hand out views of two tables that are built once and never change, and
 * FindTunable looks a field up by name in whichever table it is given. A field missing from its
 * table cannot be set from content.
 */
#include "game/content/VehicleTuning.h"

#include "game/content/ContentLimits.h"

namespace zunk::content {
namespace {

using Kind = Tunable::Kind;

// The table is a function-local static, built on the first call and kept until the program ends,
// so views and pointers into it stay valid.
const std::vector<Tunable>& Rigidbody() {
    static const std::vector<Tunable> table = {
        {"mass", Kind::Number, 50.0f, 50000.0f, "kg"},
        {"drag", Kind::Number, 0.0f, 100.0f, "per second"},
        {"angularDrag", Kind::Number, 0.0f, 100.0f, "per second"},
    };
    return table;
}

const std::vector<Tunable>& Car() {
    // For vectors the range applies to each component. The zeros and empty unit of driveType only
    // fill the places before its choices. Some minimums are above zero, so a wheelRadius or
    // suspensionStiffness of 0 is refused.
    static const std::vector<Tunable> table = {
        {"frontLeftWheelPosition", Kind::Vector, -kMaxVehicleOffsetM, kMaxVehicleOffsetM, "m"},
        {"frontRightWheelPosition", Kind::Vector, -kMaxVehicleOffsetM, kMaxVehicleOffsetM, "m"},
        {"rearLeftWheelPosition", Kind::Vector, -kMaxVehicleOffsetM, kMaxVehicleOffsetM, "m"},
        {"rearRightWheelPosition", Kind::Vector, -kMaxVehicleOffsetM, kMaxVehicleOffsetM, "m"},
        {"wheelRadius", Kind::Number, 0.05f, 2.0f, "m"},
        {"suspensionRestLength", Kind::Number, 0.0f, 2.0f, "m"},
        {"suspensionStiffness", Kind::Number, 0.01f, 1000.0f, "N/m per kg"},
        {"suspensionDamping", Kind::Number, 0.0f, 1000.0f, "per kg"},
        {"suspensionCompression", Kind::Number, 0.0f, 1000.0f, "per kg"},
        {"frictionSlip", Kind::Number, 0.0f, 100.0f},
        {"rollInfluence", Kind::Number, 0.0f, 1.0f},
        {"driveType", Kind::Choice, 0.0f, 0.0f, "", {"FrontWheelDrive", "RearWheelDrive", "AllWheelDrive"}},
        {"motorForce", Kind::Number, 0.0f, 200000.0f, "N"},
        {"enginePower", Kind::Number, 0.0f, 5000.0f, "kW"},
        {"topSpeed", Kind::Number, 1.0f, 600.0f, "km/h"},
        {"reverseTopSpeed", Kind::Number, 0.0f, 200.0f, "km/h"},
        {"brakeForce", Kind::Number, 0.0f, 500000.0f, "N"},
        {"handBrakeForce", Kind::Number, 0.0f, 500000.0f, "N"},
        {"rollingResistance", Kind::Number, 0.0f, 100000.0f, "N"},
        {"engineBraking", Kind::Number, 0.0f, 100000.0f, "N"},
        {"airDrag", Kind::Number, 0.0f, 100.0f, "N per (m/s)^2"},
        {"maxSteerAngle", Kind::Number, 0.0f, 80.0f, "degrees"},
        {"highSpeedSteerAngle", Kind::Number, 0.0f, 80.0f, "degrees"},
        {"highSpeedSteerAngleAtSpeed", Kind::Number, 1.0f, 600.0f, "km/h"},
        {"steerSpeed", Kind::Number, 0.01f, 100.0f, "per second"},
    };
    return table;
}

}  // namespace

std::span<const Tunable> RigidbodyTunables() {
    return Rigidbody();
}

std::span<const Tunable> CarTunables() {
    return Car();
}

// Compares the text exactly, case included, and returns a pointer into the table, or null when no
// field matches. The result lives only as long as the table behind the span.
const Tunable* FindTunable(std::span<const Tunable> table, std::string_view field) {
    for (const Tunable& t : table)
        if (field == t.field) return &t;
    return nullptr;
}

}  // namespace zunk::content
