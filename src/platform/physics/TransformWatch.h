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
    void Clear();

private:
    struct Watched {
        const Transform* transform;
        std::uint32_t version;
    };
    struct Snapshot {
        const Transform* parent;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    bool SameAsSnapshot(const Transform& t, std::size_t level) const;

    // The first levels are kept in place: most watches are one or two deep, and every step asks
    // each of them, so this spares a trip to the heap per collider.
    static constexpr std::size_t kNear = 3;
    Watched near_[kNear]{};
    std::size_t count_ = 0;
    std::vector<Watched> far_;         // the levels beyond kNear
    std::vector<Snapshot> snapshots_;  // every level, read only once its version moved
};

}  // namespace engine::physics
