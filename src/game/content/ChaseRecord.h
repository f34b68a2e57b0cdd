#pragma once
#include <vector>

#include "platform/services/Math.h"

namespace zunk::content {

// The opponent of a chase level: the car it drives (an index into vehicles.json), where it starts,
// the course it flees along, and how much ramming it takes.
struct ChaseRecord {
    int vehicle = 0;
    engine::Vector3 startPositionM{0.0f, 0.0f, 20.0f};
    float startHeadingDeg = 0.0f;
    std::vector<engine::Vector3> courseM;  // driven round and round
    int health = 100;
    int jointDamage = 25;          // health each broken joint takes
    float fleeSpeedKmh = 45.0f;    // on the straight
    float breakForceScale = 1.0f;  // times the car's own joint break forces
};

}  // namespace zunk::content
