/*
 * Ties a collider's place in the physics world to its component callbacks: enabling adds it,
 * disabling or destroying removes it. Setters store the value and notify the world without
 * touching the shape themselves. A null state_ means the collider is not in the world, and then
 * there is nobody to notify.
 */
#include "platform/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsState.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

ENGINE_REFLECT(Collider) {
    b.Property("center", &Collider::center, &Collider::SetCenter);
    b.Property("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger);
}

// Defined here because unique_ptr needs the full ColliderState to delete it, and the header only
// declares it.
Collider::Collider() = default;

Collider::~Collider() {
    // Covers a collider that is deleted while still in the world.
    if (state_) physics::PhysicsWorld::Get().Remove(*this);
}

void Collider::OnEnable() {
    physics::PhysicsWorld::Get().Add(*this);
}
void Collider::OnDisable() {
    physics::PhysicsWorld::Get().Remove(*this);
}
void Collider::OnDestroy() {
    physics::PhysicsWorld::Get().Remove(*this);
}

void Collider::SetCenter(const Vector3& center) {
    if (physics::SameBits(center, center_)) return;
    center_ = center;
    SettingChanged();
}

void Collider::SetIsTrigger(bool isTrigger) {
    if (isTrigger == isTrigger_) return;
    isTrigger_ = isTrigger;
    SettingChanged();
}

void Collider::SettingChanged() {
    if (state_) physics::PhysicsWorld::Get().ColliderSettingChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    // Starts at the collider's own object and takes the nearest active body. A disabled one is
    // passed over and the search goes on above it.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled())
            return rb;
    return nullptr;
}

}  // namespace engine
