/*
 * Turns a local size and the object's world scale into a Bullet box. SetSize only stores the value
 * and reports the change; the arithmetic and its guards are in CreateShape.
 */
#include "platform/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsState.h"
#include "platform/services/Log.h"

namespace engine {

ENGINE_REFLECT(BoxCollider) {
    b.Property("size", &BoxCollider::size, &BoxCollider::SetSize);
}

void BoxCollider::SetSize(const Vector3& size) {
    if (physics::SameBits(size, size_)) return;
    size_ = size;
    SettingChanged();
}

namespace {
// Flat boxes are fine, boxes without thickness are not.
constexpr float kMinimumHalfExtent = 1e-4f;
}  // namespace

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vector3& lossyScale) const {
    // The absolute value lets mirrored scales work: size (2, 1, 0) at scale (-1, 1, 1) gives
    // halves (1, 0.5, 0), and the minimum below lifts the 0.
    Vector3 half = glm::abs(size_ * lossyScale) * 0.5f;
    // Tested before the minimum is applied, since comparisons with NaN are false and glm::max
    // cannot be relied on to remove it.
    if (!physics::IsFinite(half)) {
        Log::Error("BoxCollider on " + name() + ": size " + ToString(size_) + " at scale " +
                   ToString(lossyScale) + " is not finite; a unit box is used");
        half = Vector3(0.5f);
    }
    half = glm::max(half, Vector3(kMinimumHalfExtent));
    return std::make_unique<btBoxShape>(physics::ToBullet(half));
}

}  // namespace engine
