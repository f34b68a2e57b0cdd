#pragma once
#include <string>

#include "platform/services/Math.h"

namespace zunk::content {

// A checkpoint of a level: a trigger volume standing on the ground, passed in list order.
struct CheckpointRecord {
    std::string name;                           // "Checkpoint<n>" when the level names none
    engine::Vector3 positionM{0.0f};            // the centre of its base, in world space
    engine::Vector3 sizeM{10.0f, 4.0f, 10.0f};  // wide enough to take a car that keeps to the course
};

}  // namespace zunk::content
