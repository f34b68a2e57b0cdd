/*
 * Gives game code access to a Bullet body, through state_ while there is one. Without it,
 * velocities are kept in the offline fields, poses are read from and written to the transform, and
 * forces are dropped. Forces and torques are not handed to Bullet here: they add up in BodyState,
 * and move targets wait there too, for the physics step to use. Vectors and rotations coming in
 * are checked for finite values before they reach that state. Enabling, disabling and destroying
 * the component only pass it to PhysicsWorld, which adds or removes it.
 */
#include "platform/physics/Rigidbody.h"

#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/Log.h"

namespace engine {

ENGINE_REFLECT(Rigidbody) {
    ENGINE_FIELD(mass);
    ENGINE_FIELD(drag);
    ENGINE_FIELD(angularDrag);
    ENGINE_FIELD(useGravity);
    ENGINE_FIELD(isKinematic);
    ENGINE_FIELD(constraints);
    ENGINE_FIELD(centerOfMass);
    ENGINE_FIELD(sleepThreshold);
    ENGINE_METHOD(WakeUp);
    ENGINE_METHOD(Sleep);
    ENGINE_METHOD(IsSleeping);
}

using physics::FromBullet;
using physics::ToBullet;

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // The check keeps a component that has no body from reaching for the world while it is being
    // destroyed.
    if (state_) physics::PhysicsWorld::Get().Remove(*this);
}

void Rigidbody::OnEnable() {
    physics::PhysicsWorld::Get().Add(*this);
}
void Rigidbody::OnDisable() {
    physics::PhysicsWorld::Get().Remove(*this);
}
void Rigidbody::OnDestroy() {
    physics::PhysicsWorld::Get().Remove(*this);
}

// Callers return at once on false, so the previous value stays in place. One NaN let into the
// solver would spread to whatever the body touches.
bool Rigidbody::Accepts(const Vector3& value, const char* what) const {
    if (physics::IsFinite(value)) return true;
    Log::Error("Rigidbody on " + name() + ": " + what + " " + ToString(value) + " is not finite; ignored");
    return false;
}

// Prefers the mass the body was configured with, so that forces are scaled by what Bullet
// simulates even if the field was edited since. Before that the field is used, with 1 in place of
// zero, negative or non-finite values.
float Rigidbody::SimulatedMass() const {
    if (state_ && state_->configured) return state_->mass;
    return mass > 0.0f && std::isfinite(mass) ? mass : 1.0f;
}

Vector3 Rigidbody::velocity() const {
    return state_ ? FromBullet(state_->body->getLinearVelocity()) : offlineVelocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (!Accepts(v, "velocity")) return;
    if (!state_) {
        offlineVelocity_ = v;
        return;
    }
    btRigidBody& body = *state_->body;
    // The linear factor cancels motion along frozen axes: with a factor of (1, 0, 1), a velocity
    // of (3, 4, 5) becomes (3, 0, 5).
    body.setLinearVelocity(ToBullet(v) * body.getLinearFactor());
    // Setting a velocity does not wake a sleeping Bullet body. Passing true also activates
    // kinematic bodies, which a plain activate() skips.
    body.activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return state_ ? FromBullet(state_->body->getAngularVelocity()) : offlineAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& v) {
    if (!Accepts(v, "angular velocity")) return;
    if (!state_) {
        offlineAngularVelocity_ = v;
        return;
    }
    btRigidBody& body = *state_->body;
    body.setAngularVelocity(ToBullet(v) * body.getAngularFactor());
    body.activate(true);
}

Vector3 Rigidbody::position() const {
    if (!state_ || !state_->configured) return transform().position();
    // Bullet places the body's origin at its centre of mass, so the object's origin lies at minus
    // centerOfMass in the body's frame. An unrotated body at (0, 5, 0) with a centre of (0, 1, 0)
    // gives (0, 4, 0).
    return FromBullet(state_->body->getWorldTransform() * ToBullet(-state_->centerOfMass));
}

Quaternion Rigidbody::rotation() const {
    if (!state_ || !state_->configured) return transform().rotation();
    const btMatrix3x3& basis = state_->body->getWorldTransform().getBasis();
    // Bullet's matrix rows carry a fourth, unused component, so the nine real ones are packed
    // together before they are compared.
    float rows[9];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) rows[r * 3 + c] = basis[r][c];
    // The quaternion is derived again only when the basis has changed; otherwise callers get the
    // stored one back exactly. The cache sits behind state_, which is why a const method can write
    // it.
    if (!state_->rotationKnown || !physics::SameBits(rows, state_->rotationBasis)) {
        std::memcpy(state_->rotationBasis, rows, sizeof rows);
        state_->rotation = FromBullet(state_->body->getWorldTransform().getRotation());
        state_->rotationKnown = true;
    }
    return state_->rotation;
}

Vector3 Rigidbody::worldCenterOfMass() const {
    // Scale is left out, as centerOfMass is given in unscaled units.
    if (!state_ || !state_->configured) return transform().position() + transform().rotation() * centerOfMass;
    return FromBullet(state_->body->getCenterOfMassPosition());
}

// Linear velocity plus angular velocity crossed with the arm from the centre of mass. A body at
// rest but spinning at (0, 0, 2) moves a point at arm (1, 0, 0) with (0, 2, 0).
Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    if (!state_)
        return offlineVelocity_ + glm::cross(offlineAngularVelocity_, worldPoint - worldCenterOfMass());
    const btRigidBody& body = *state_->body;
    return FromBullet(body.getVelocityInLocalPoint(ToBullet(worldPoint) - body.getCenterOfMassPosition()));
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!state_ || !Accepts(force, "force")) return;
    physics::BodyState& s = *state_;
    const btVector3 f = ToBullet(force);
    switch (mode) {
        case ForceMode::Force:
            s.force += f;
            break;
        case ForceMode::Acceleration:
            // Multiplying by the mass makes the result independent of it: 3 m/s² on a 2 kg body is
            // stored as 6 N. VelocityChange does the same for impulses.
            s.force += f * SimulatedMass();
            break;
        case ForceMode::Impulse:
            s.impulse += f;
            break;
        case ForceMode::VelocityChange:
            s.impulse += f * SimulatedMass();
            break;
    }
    s.pushed = true;
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    // Uses the simulated rotation, which can differ from the transform's until a step has written
    // it.
    AddForce(rotation() * force, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
    // Both inputs are checked before AddForce runs, so a bad point cannot leave a force behind
    // without its torque.
    if (!state_ || !Accepts(force, "force") || !Accepts(worldPoint, "position")) return;
    AddForce(force, mode);
    physics::BodyState& s = *state_;
    const btVector3 arm = ToBullet(worldPoint - worldCenterOfMass());
    const bool scaled = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
    // This is the moment of a linear force, so the scaled modes use the mass and not the inertia.
    // An arm of (1, 0, 0) and a force of (0, 2, 0) give (0, 0, 2).
    const btVector3 moment = arm.cross(ToBullet(force) * (scaled ? SimulatedMass() : 1.0f));
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        s.torque += moment;
    } else {
        s.angularImpulse += moment;
    }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!state_ || !Accepts(torque, "torque")) return;
    physics::BodyState& s = *state_;
    const btVector3 t = ToBullet(torque);
    switch (mode) {
        case ForceMode::Force:
            s.torque += t;
            break;
        case ForceMode::Acceleration:
            // Kept apart from torque, because turning an angular acceleration into a torque takes
            // the inertia, not the mass.
            s.angularAcceleration += t;
            break;
        case ForceMode::Impulse:
            s.angularImpulse += t;
            break;
        case ForceMode::VelocityChange:
            s.angularVelocityChange += t;
            break;
    }
    s.pushed = true;
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    AddTorque(rotation() * torque, mode);
}

void Rigidbody::MovePosition(const Vector3& target) {
    if (!Accepts(target, "position")) return;
    if (!state_) {
        transform().SetPosition(target);
        return;
    }
    // Only the target is stored, so a second call before the step replaces the first.
    state_->movePosition = target;
}

void Rigidbody::MoveRotation(const Quaternion& target) {
    // A quaternion of almost no length has no direction, and normalising it would divide by nearly
    // zero. Other lengths are accepted and normalised below.
    if (!physics::IsFinite(target) || glm::length(target) < 1e-6f) {
        Log::Error("Rigidbody on " + name() + ": MoveRotation needs a finite rotation; ignored");
        return;
    }
    if (!state_) {
        transform().SetRotation(glm::normalize(target));
        return;
    }
    state_->moveRotation = glm::normalize(target);
}

bool Rigidbody::IsSleeping() const {
    return state_ && state_->inWorld && !state_->body->isActive();
}

void Rigidbody::Sleep() {
    if (!state_ || state_->kinematic) return;
    btRigidBody& body = *state_->body;
    // Velocities are cleared first, so the body does not resume its old motion when something
    // wakes it.
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (state_) state_->body->activate(true);
}

}  // namespace engine
