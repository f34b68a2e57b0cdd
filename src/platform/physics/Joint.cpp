/*
 * Puts a joint into the physics world when it is enabled and takes it out when it is disabled or
 * destroyed. Subclasses supply the constraint; this base gives access to it and reads the loads
 * from state_, returning zero when there is none.
 */
#include "platform/physics/Joint.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

ENGINE_REFLECT(Joint) {
    ENGINE_FIELD(connectedBody);
    ENGINE_FIELD(anchor);
    ENGINE_FIELD(axis);
    ENGINE_FIELD(breakForce);
    ENGINE_FIELD(breakTorque);
    ENGINE_FIELD(enableCollision);
}

Joint::Joint() = default;

Joint::~Joint() {
    // Covers a joint that is deleted while still in the world.
    if (state_) physics::PhysicsWorld::Get().Remove(*this);
}

void Joint::OnEnable() {
    physics::PhysicsWorld::Get().Add(*this);
}
void Joint::OnDisable() {
    physics::PhysicsWorld::Get().Remove(*this);
}
void Joint::OnDestroy() {
    physics::PhysicsWorld::Get().Remove(*this);
}

btTypedConstraint* Joint::constraint() const {
    // Callers must handle null, both for a joint outside the world and for a state without a
    // constraint.
    return state_ ? state_->constraint.get() : nullptr;
}

Vector3 Joint::currentForce() const {
    // Body A is the joint's own body, which the subclasses pass first.
    return constraint() ? physics::FromBullet(state_->feedback.m_appliedForceBodyA) : Vector3(0.0f);
}

Vector3 Joint::currentTorque() const {
    return state_ ? physics::FromBullet(state_->TorqueAtAnchor()) : Vector3(0.0f);
}

}  // namespace engine
