#include "platform/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

ENGINE_REFLECT(Collider) {
    ENGINE_FIELD(center);
    ENGINE_FIELD(isTrigger);
}

Collider::Collider() = default;

Collider::~Collider() {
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

Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled())
            return rb;
    return nullptr;
}

}  // namespace engine
