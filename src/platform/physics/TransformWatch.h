#pragma once
#include <cstdint>
#include <vector>

#include "platform/services/Math.h"

namespace engine {
class Transform;
}

namespace engine::physics {

// Remembers the local position, rotation, scale and parent of a transform and its ancestors, so
// the physics step can tell cheaply whether code moved or reparented anything since the last look.
// A level whose version is unchanged was not written; only a changed version costs a comparison,
// which keeps a value written away and back again as no change.
class TransformWatch {
public:
    // Watches `from` and its ancestors up to, not including, `stop` (the root when null).
    void Capture(const Transform& from, const Transform* stop = nullptr);
    bool Changed() const;
    void Clear() { levels_.clear(); }

private:
    struct Level {
        const Transform* transform;
        std::uint32_t version;
        const Transform* parent;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    std::vector<Level> levels_;
};

}  // namespace engine::physics
