#pragma once
#include <cstdint>

#include "platform/core/Transform.h"

namespace engine {

// The versions of a transform and of its ancestors at one moment. While a later stamp of the same
// transform equals it, nothing wrote its world pose or reparented it in between, so a writer that
// would write the same value again can leave it. A chain deeper than it keeps never matches.
class PoseStamp {
public:
    PoseStamp() = default;
    explicit PoseStamp(const Transform& t) {
        for (const Transform* level = &t; level; level = level->parent()) {
            if (depth_ == kDepth) {
                depth_ = -1;
                return;
            }
            links_[depth_] = level;
            versions_[depth_] = level->version();
            ++depth_;
        }
    }

    // The same as `*this == PoseStamp(t)`, read in place and stopped at the first difference.
    bool Holds(const Transform& t) const {
        if (depth_ <= 0) return false;
        const Transform* level = &t;
        for (int i = 0; i < depth_; ++i, level = level->parent())
            if (level != links_[i] || level->version() != versions_[i]) return false;
        return level == nullptr;
    }

    bool operator==(const PoseStamp& other) const {
        if (depth_ <= 0 || depth_ != other.depth_) return false;
        for (int i = 0; i < depth_; ++i)
            if (links_[i] != other.links_[i] || versions_[i] != other.versions_[i]) return false;
        return true;
    }

private:
    static constexpr int kDepth = 6;
    const Transform* links_[kDepth]{};
    std::uint32_t versions_[kDepth]{};
    int depth_ = 0;  // 0: never taken; -1: too deep to tell
};

}  // namespace engine
