// Joints entering and leaving the world, their Bullet constraints kept in step with the
// components, and the joints that broke in a step, destroyed and reported.
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldInternal.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Log.h"

namespace engine::physics {

void PhysicsWorld::Add(Joint& j) {
    // A non-null state_ marks a joint as part of the world, so adding it twice does nothing. No
    // constraint is made here: the first UpdateJoint that finds usable bodies builds it.
    if (j.state_) return;
    PrepareForEntry();
    j.state_ = std::make_unique<JointState>();
    joints_.push_back(&j);
}

void PhysicsWorld::Remove(Joint& j) {
    if (!j.state_) return;
    // The constraint is owned by state_ while Bullet holds a plain pointer to it, so it has to
    // leave Bullet's world before the state is freed.
    RemoveConstraint(j);
    j.state_.reset();
    std::erase(joints_, &j);
}

// ---- keeping the constraints in step -----------------------------------------------------------

void PhysicsWorld::UpdateJoint(Joint& j) {
    JointState& s = *j.state_;
    // A broken joint stays in joints_ until it is destroyed; without this return its missing
    // constraint would count as a reason to rebuild it.
    if (s.broken) return;
    Rigidbody* own = s.ownLookup.get();
    // The body found on the object is remembered, and looked up again only when there is none or
    // it has been destroyed.
    if (!own || own->IsDestroyed()) {
        own = j.GetComponent<Rigidbody>();
        s.ownLookup = own;
    }
    if (!own || !own->state_ || !own->state_->inWorld) {
        if (s.constraint) RemoveConstraint(j);
        if (!own && !s.warnedNoBody)
            Log::Error(j.GetType().name + " on " + j.name() + " needs a Rigidbody on the same object");
        s.warnedNoBody = !own;
        return;
    }
    Rigidbody* connected = j.connectedBody.get();
    if (connected == own) {
        if (s.constraint) RemoveConstraint(j);
        if (!s.warnedSelf) Log::Error(j.GetType().name + " on " + j.name() + " is connected to its own body");
        s.warnedSelf = true;
        return;
    }
    s.warnedSelf = false;
    if (connected && (!connected->state_ || !connected->state_->inWorld)) {
        // The connected body is out of the world for now; the joint waits for it.
        if (s.constraint) RemoveConstraint(j);
        return;
    }
    // Bullet's frames are fixed at creation, so a change to anything they were built from means a
    // new constraint. With no connected body there is no version to compare.
    const bool rebuild = !s.constraint || s.own != own || s.connected != connected ||
                         s.ownVersion != own->state_->frameVersion ||
                         (connected && s.connectedVersion != connected->state_->frameVersion) ||
                         !SameBits(s.anchor, j.anchor) || !SameBits(s.axis, j.axis) ||
                         s.enableCollision != j.enableCollision;
    if (rebuild) {
        RemoveConstraint(j);
        CreateConstraint(j, *own, connected);
    }
    // A new breakForce changes only the threshold, so the constraint is kept. After a rebuild the
    // value is already recorded.
    if (!SameBits(s.breakForce, j.breakForce)) ApplyBreakForce(j);
    j.UpdateConstraint(*s.constraint);
}

void PhysicsWorld::CreateConstraint(Joint& j, Rigidbody& own, Rigidbody* connected) {
    JointState& s = *j.state_;
    const Transform& t = j.transform();
    Vector3 axis = t.rotation() * j.axis;
    // A zero or tiny axis has no usable direction, and normalizing it below would spoil the
    // joint's frame.
    if (!physics::IsFinite(axis) || glm::length(axis) < 1e-6f) {
        Log::Error(j.GetType().name + " on " + j.name() + ": axis " + ToString(j.axis) +
                   " is not a direction; the x axis is used");
        axis = t.rotation() * Vector3(1.0f, 0.0f, 0.0f);
    }
    Vector3 pivot = t.TransformPoint(j.anchor);
    if (!physics::IsFinite(pivot)) {
        Log::Error(j.GetType().name + " on " + j.name() + ": anchor " + ToString(j.anchor) +
                   " is not finite; the object's origin is used");
        pivot = t.position();
    }
    // The joint's frame has its origin at the pivot and its z axis along the joint axis, by the
    // shortest rotation from z.
    const btTransform jointWorld(shortestArcQuat(btVector3(0, 0, 1), ToBullet(glm::normalize(axis))),
                                 ToBullet(pivot));
    // From the transforms, like the anchor: a body moved from code is placed there before the step.
    const btTransform ownWorld = BodyFrame(own.transform(), own.state_->centerOfMass);
    const btTransform connectedWorld =
        connected ? BodyFrame(connected->transform(), connected->state_->centerOfMass)
                  : btTransform::getIdentity();
    btRigidBody& connectedBody = connected ? *connected->state_->body : btTypedConstraint::getFixedBody();

    // Each body gets the joint's frame relative to its own centre of mass: with no rotation, a
    // body at (0, 2, 0) and a pivot at (0, 3, 0) give the origin (0, 1, 0). Without a connected
    // body the second frame stays in world space.
    const btTransform frameInOwn = ownWorld.inverse() * jointWorld;
    s.constraint = j.CreateConstraint(*own.state_->body, connectedBody, frameInOwn,
                                      connectedWorld.inverse() * jointWorld);
    s.anchorInOwn = frameInOwn.getOrigin();
    s.feedback = btJointFeedback();
    // Bullet keeps this pointer and writes the joint's forces and torques through it, so the
    // feedback must live as long as the constraint.
    s.constraint->setJointFeedback(&s.feedback);
    s.constraint->enableFeedback(true);
    // Bullet's flag turns collisions between the two bodies off, hence the negation.
    world_->addConstraint(s.constraint.get(), !j.enableCollision);
    s.own = &own;
    s.connected = connected;
    s.ownVersion = own.state_->frameVersion;
    s.connectedVersion = connected ? connected->state_->frameVersion : 0;
    s.anchor = j.anchor;
    s.axis = j.axis;
    s.enableCollision = j.enableCollision;
    ApplyBreakForce(j);
    own.state_->body->activate(true);
    if (connected) connected->state_->body->activate(true);
}

void PhysicsWorld::ApplyBreakForce(Joint& j) {
    JointState& s = *j.state_;
    s.breakForce = j.breakForce;
    if (!s.constraint) return;
    // An infinite breakForce keeps this threshold without a message; a negative or NaN one keeps
    // it too, but is logged once.
    btScalar threshold = SIMD_INFINITY;
    if (std::isnan(j.breakForce) || j.breakForce < 0.0f) {
        if (!s.warnedBreak)
            Log::Error(j.GetType().name + " on " + j.name() + ": breakForce " + FormatFloat(j.breakForce) +
                       " is not a force; the joint does not break");
        s.warnedBreak = true;
    } else if (std::isfinite(j.breakForce)) {
        // Bullet compares each step's impulse with the threshold.
        threshold = j.breakForce * Time::kFixedDeltaTime;
    }
    s.constraint->setBreakingImpulseThreshold(threshold);
}

void PhysicsWorld::RemoveConstraint(Joint& j) {
    JointState& s = *j.state_;
    if (s.constraint) {
        world_->removeConstraint(s.constraint.get());
        s.constraint->getRigidBodyA().activate(true);
        if (&s.constraint->getRigidBodyB() != &btTypedConstraint::getFixedBody())
            s.constraint->getRigidBodyB().activate(true);
        s.constraint.reset();
    }
    s.own = nullptr;
    s.connected = nullptr;
}

// ---- broken joints -----------------------------------------------------------------------------

std::vector<PhysicsWorld::JointBreak> PhysicsWorld::CollectBrokenJoints() {
    std::vector<JointBreak> breaks;
    for (Joint* j : joints_) {
        JointState& s = *j->state_;
        if (!s.constraint) continue;
        // Bullet disables a constraint whose impulse reaches the threshold.
        bool broken = !s.constraint->isEnabled();
        float force = j->breakForce;
        // Bullet's threshold does not cover a separate torque limit, so that is tested here; a
        // negative, NaN or infinite breakTorque never breaks the joint. The limit is what gets
        // reported: a torque of 6 against a limit of 5 reports 5.
        if (!broken && j->breakTorque >= 0.0f && std::isfinite(j->breakTorque) &&
            s.TorqueAtAnchor().length() > j->breakTorque) {
            broken = true;
            force = j->breakTorque;
        }
        if (!broken) continue;
        // Only the constraint goes now. Destroying the joint is left to DispatchJointBreaks, since
        // Remove erases from the list this loop walks.
        RemoveConstraint(*j);
        s.broken = true;
        breaks.push_back(JointBreak{Ref<Joint>(j), force});
    }
    return breaks;
}

void PhysicsWorld::DispatchJointBreaks(const std::vector<JointBreak>& breaks) {
    for (const JointBreak& b : breaks) {
        Joint* joint = b.joint.get();
        if (!joint || !joint->state_) continue;  // destroyed or switched off by an earlier callback
        // The object is held by its own reference because the joint must not be touched once it is
        // destroyed.
        Ref<GameObject> object(&joint->gameObject());
        DestroyImmediate(joint);
        if (GameObject* go = object.get())
            Deliver(
                *go, "OnJointBreak", [&b](Component& c) { c.OnJointBreak(b.force); }, [] { return true; });
    }
}

}  // namespace engine::physics
