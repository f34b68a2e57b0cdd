#pragma once
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/services/Math.h"

namespace zunk::content {

enum class PartJoint { Hinge, Fixed };

// A body part held to the car by a joint that breaks under `breakForceN`; positions are in the
// car's own space.
struct PartRecord {
    std::string name = "Part";
    PartJoint joint = PartJoint::Fixed;
    engine::Vector3 positionM{0.0f};
    engine::Vector3 sizeM{0.2f};
    float massKg = 10.0f;
    float breakForceN = std::numeric_limits<float>::infinity();  // unbreakable unless given
    engine::Vector3 anchorM{0.0f};                               // hinges only
    engine::Vector3 axis{0.0f, 1.0f, 0.0f};                      // hinges only
    bool mirror = false;                                         // shatters once, taking its broken material
    std::string material = "MirrorGlass";
    std::string brokenMaterial = "MirrorCracked";
    std::optional<float> shatterForceN;
};

// A value for a field of a component's field table, checked against its tunable range.
struct TunedField {
    std::string field;
    std::variant<float, engine::Vector3, std::string> value;  // a number, a vector, an enumerator name
};

// The garage's specification bars of a car, each a share of its slider (0 to 1), and its drive.
struct VehicleSpecs {
    float speed = 0.5f;
    float brakes = 0.5f;
    float power = 0.5f;
    float acceleration = 0.5f;
    float nos = 0.5f;
    std::string driveTerrain = "2WD";
};

// One car as vehicles.json describes it.
struct VehicleRecord {
    std::string name;
    int priceCoins = 0;  // 0: owned from the start
    VehicleSpecs specs;
    engine::Color paint{0.6f, 0.6f, 0.6f, 1.0f};  // its own colour, colour code 0
    std::vector<int> paintCodes{0};               // the colour codes the garage offers, in order
    engine::Vector3 bodySizeM{1.8f, 0.5f, 4.2f};
    engine::Vector3 bodyCenterM{0.0f, 0.75f, 0.0f};
    std::vector<TunedField> rigidbody;  // set on the chassis' Rigidbody (mass 1200 kg unless given)
    std::vector<TunedField> car;        // set on its CarController
    std::vector<PartRecord> parts;
};

}  // namespace zunk::content
