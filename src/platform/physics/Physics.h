#pragma once
#include <limits>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"
#include "platform/services/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  // the collider's body; null for a static collider
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;  // m from the ray's origin

    Transform* transform() const;
};

// The physics world's settings and queries. The world steps once per fixed step of the frame
// (so it follows the time scale) and sees the scene as of its last step, plus what was added since.
class Physics {
    ENGINE_CLASS(Physics)
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static Vector3 gravity;  // m/s²
    static bool queriesHitTriggers;

    // The nearest collider along the ray within maxDistance.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(
        const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Process-start settings.
    static void ResetClassState();
};

}  // namespace engine
