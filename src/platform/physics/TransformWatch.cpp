#include "platform/physics/TransformWatch.h"

#include <cstring>

#include "platform/core/Transform.h"

namespace engine::physics {

void TransformWatch::Clear() {
    count_ = 0;
    far_.clear();
    snapshots_.clear();
}

void TransformWatch::Capture(const Transform& from, const Transform* stop) {
    Clear();
    for (const Transform* t = &from; t && t != stop; t = t->parent()) {
        t->MarkWatched();
        const Watched watched{t, t->version()};
        if (count_ < kNear)
            near_[count_] = watched;
        else
            far_.push_back(watched);
        ++count_;
        snapshots_.push_back(Snapshot{t->parent(), t->localPosition(), t->localRotation(), t->localScale()});
    }
}

bool TransformWatch::SameAsSnapshot(const Transform& t, std::size_t level) const {
    // Compared bit for bit: a NaN set from code counts as one change, not a change every step.
    const Snapshot& s = snapshots_[level];
    return t.parent() == s.parent && std::memcmp(&t.localPosition(), &s.position, sizeof(Vector3)) == 0 &&
           std::memcmp(&t.localRotation(), &s.rotation, sizeof(Quaternion)) == 0 &&
           std::memcmp(&t.localScale(), &s.scale, sizeof(Vector3)) == 0;
}

bool TransformWatch::Changed() const {
    // Walked from the watched transform upwards: each level's parent is only visited once it
    // is known to be the same live parent as before.
    for (std::size_t i = 0; i < count_; ++i) {
        const Watched& level = i < kNear ? near_[i] : far_[i - kNear];
        if (level.transform->version() == level.version) continue;
        if (!SameAsSnapshot(*level.transform, i)) return true;
    }
    return false;
}

}  // namespace engine::physics
