#include "platform/physics/TransformWatch.h"

#include <cstring>

#include "platform/core/Transform.h"

namespace engine::physics {

void TransformWatch::Capture(const Transform& from, const Transform* stop) {
    levels_.clear();
    for (const Transform* t = &from; t && t != stop; t = t->parent())
        levels_.push_back(
            Level{t, t->version(), t->parent(), t->localPosition(), t->localRotation(), t->localScale()});
}

bool TransformWatch::Changed() const {
    // Walked from the watched transform upwards: each level's parent is only visited once it
    // is known to be the same live parent as before.
    for (const Level& level : levels_) {
        const Transform& t = *level.transform;
        if (t.version() == level.version) continue;
        // Compared bit for bit: a NaN set from code counts as one change, not a change every step.
        if (t.parent() != level.parent ||
            std::memcmp(&t.localPosition(), &level.position, sizeof(Vector3)) != 0 ||
            std::memcmp(&t.localRotation(), &level.rotation, sizeof(Quaternion)) != 0 ||
            std::memcmp(&t.localScale(), &level.scale, sizeof(Vector3)) != 0)
            return true;
    }
    return false;
}

}  // namespace engine::physics
