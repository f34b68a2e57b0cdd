#pragma once
#include <vector>

#include "platform/services/Math.h"

namespace zunk::content {

inline constexpr int kMinDerbyOpponents = 1;
inline constexpr int kMaxDerbyOpponents = 5;

// A derby arena: walls round a square of ground, and the opponents that fight in it.
struct DerbyRecord {
    engine::Vector3 centerM{0.0f};
    float sizeM = 80.0f;        // each side of the square inside the walls
    int opponents = 3;          // when the player's choice is missing or out of range
    std::vector<int> vehicles;  // the cars of opponents 1, 2, ... (indices into vehicles.json), cycled
    int health = 100;
    int jointDamage = 25;
    float breakForceScale = 1.0f;  // times each opponent's own joint break forces
};

}  // namespace zunk::content
