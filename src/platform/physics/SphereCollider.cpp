/*
 * Builds a Bullet sphere from the stored radius and the object's scale, and calls SettingChanged
 * when the radius changes.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsState.h"
#include "platform/services/Log.h"

namespace engine {

ENGINE_REFLECT(SphereCollider) {
    b.Property("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
}

void SphereCollider::SetRadius(float radius) {
    if (physics::SameBits(radius, radius_)) return;
    radius_ = radius;
    SettingChanged();
}

namespace {
constexpr float kMinimumRadius = 1e-4f;
}  // namespace

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vector3& lossyScale) const {
    Vector3 scale = glm::abs(lossyScale);
    // A Bullet sphere cannot be stretched, so the largest axis decides, signs ignored: radius 0.5
    // at scale (1, -3, 2) gives 1.5.
    float r = std::abs(radius_) * std::max({scale.x, scale.y, scale.z});
    if (!std::isfinite(r)) {
        Log::Error("SphereCollider on " + name() + ": radius " + FormatFloat(radius_) + " at scale " +
                   ToString(lossyScale) + " is not finite; 0.5 is used");
        r = 0.5f;
    }
    // Keeps a zero radius or scale from producing a sphere without size.
    return std::make_unique<btSphereShape>(std::max(r, kMinimumRadius));
}

}  // namespace engine
