// The world and its step: the one Bullet world, what its Bullet objects stand for, gravity,
// and the fixed step that moves the bodies and writes their poses back.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorldInternal.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Log.h"

namespace engine::physics {

PhysicsWorld& PhysicsWorld::Get() {
    // Never destroyed: components released during static destruction still find it.
    static PhysicsWorld* world = new PhysicsWorld();
    return *world;
}

PhysicsWorld::PhysicsWorld() {
    appliedGravity_ = physics::IsFinite(Physics::gravity) ? Physics::gravity : Vector3(0.0f, -9.81f, 0.0f);
    CreateBulletWorld();
    Runtime::AddGlobalSystem(this);
}

void PhysicsWorld::CreateBulletWorld() {
    world_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    configuration_.reset();
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get());
    // Static colliders sleep and only get new bounds when they are moved.
    world_->setForceUpdateAllAabbs(false);
    if (physics::IsFinite(Physics::gravity)) appliedGravity_ = Physics::gravity;
    warnedGravity_ = false;
    world_->setGravity(ToBullet(appliedGravity_));
    previousTriggers_.clear();
    previousContacts_.clear();
    previousContactOrder_.clear();
    retiredShapes_.clear();
    settled_ = false;
    steps_ = 0;
    ++generation_;
}

void PhysicsWorld::PrepareForEntry() {
    // A fresh Bullet world for every run: nothing of an earlier one (pair caches, proxy ids)
    // can change how this one plays out.
    if (used_ && empty()) CreateBulletWorld();
    used_ = true;
}

btDiscreteDynamicsWorld& PhysicsWorld::dynamicsWorld() {
    Flush();
    return *world_;
}

btRigidBody* PhysicsWorld::NativeBody(Rigidbody& body) {
    Flush();
    return body.state_ && body.state_->inWorld ? body.state_->body.get() : nullptr;
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) const {
    if (!object) return nullptr;
    if (object->getUserIndex() == kUserCollider) return static_cast<Collider*>(object->getUserPointer());
    if (object->getUserIndex() != kUserBody) return nullptr;
    const auto* rb = static_cast<const Rigidbody*>(object->getUserPointer());
    if (!rb->state_) return nullptr;
    const auto& parts = rb->state_->parts;
    // A body of one collider may carry that collider's shape itself, with no child index.
    if (!object->getCollisionShape()->isCompound()) return parts.size() == 1 ? parts.front() : nullptr;
    if (childIndex < 0 || childIndex >= static_cast<int>(parts.size())) return nullptr;
    return parts[static_cast<std::size_t>(childIndex)];
}

Rigidbody* PhysicsWorld::BodyOf(const btCollisionObject* object) const {
    if (!object) return nullptr;
    if (object->getUserIndex() == kUserBody) return static_cast<Rigidbody*>(object->getUserPointer());
    if (object->getUserIndex() == kUserCollider) {
        auto* c = static_cast<Collider*>(object->getUserPointer());
        return c->state_ ? c->state_->owner : nullptr;
    }
    return nullptr;
}

void PhysicsWorld::Flush() {
    if (structureDirty_ && !stepping_) Sync(false);
}

void PhysicsWorld::ApplyGravity() {
    if (SameBits(Physics::gravity, appliedGravity_)) {
        warnedGravity_ = false;
        return;
    }
    if (!physics::IsFinite(Physics::gravity)) {
        if (!warnedGravity_)
            Log::Error("Physics.gravity " + ToString(Physics::gravity) + " is not finite; keeping " +
                       ToString(appliedGravity_));
        warnedGravity_ = true;
        return;
    }
    warnedGravity_ = false;
    appliedGravity_ = Physics::gravity;
    world_->setGravity(ToBullet(appliedGravity_));
    // Bullet only passes the change to awake bodies; sleeping ones get it for when they wake.
    for (Rigidbody* rb : bodies_)
        if (rb->state_->inWorld) ApplyBodyGravity(*rb);
}

// ---- the step ----------------------------------------------------------------------------------

void PhysicsWorld::FixedStep(float seconds) {
    if (empty()) return;
    ApplyGravity();
    Sync(true);
    for (Rigidbody* rb : bodies_) PrepareBody(*rb, seconds);
    for (Joint* j : joints_) {
        btJointFeedback& f = j->state_->feedback;
        f.m_appliedForceBodyA.setZero();
        f.m_appliedTorqueBodyA.setZero();
        f.m_appliedForceBodyB.setZero();
        f.m_appliedTorqueBodyB.setZero();
    }
    stepping_ = true;
    world_->stepSimulation(seconds, 0);
    stepping_ = false;
    ++steps_;
    WriteBack();
    settledChanges_ = Transform::watchedChanges();
    settled_ = true;

    std::vector<JointBreak> breaks = CollectBrokenJoints();
    std::vector<ContactReport> triggers;
    std::vector<ContactReport> contacts;
    CollectContacts(triggers, contacts);
    DispatchEnters(triggers, Touch::Trigger);
    DispatchEnters(contacts, Touch::Collision);
    DispatchJointBreaks(breaks);
}

void PhysicsWorld::PrepareBody(Rigidbody& rb, float seconds) {
    BodyState& s = *rb.state_;
    if (!s.inWorld) return;
    btRigidBody& body = *s.body;
    const bool moveAsked = s.movePosition || s.moveRotation;
    if (s.moved || moveAsked) {
        if (!IsFinite(rb.transform())) {
            if (!s.warnedPose)
                Log::Error("Rigidbody on " + rb.name() + " was moved to a pose that is not finite; ignored");
            s.warnedPose = true;
        } else {
            s.warnedPose = false;
            btTransform pose =
                s.moved ? ObjectPose(rb.transform()) : body.getWorldTransform() * Offset(-s.centerOfMass);
            if (s.movePosition) pose.setOrigin(ToBullet(*s.movePosition));
            if (s.moveRotation) pose.setRotation(ToBullet(*s.moveRotation));
            const btTransform frame = pose * Offset(s.centerOfMass);
            body.setWorldTransform(frame);
            // A kinematic body keeps its previous pose there, so Bullet gives it the velocity of
            // the move and it pushes what is in its way; a dynamic one is placed.
            if (!s.kinematic) {
                body.setInterpolationWorldTransform(frame);
                body.activate(true);
            }
        }
        if (moveAsked) s.writeBack = true;
        s.movePosition.reset();
        s.moveRotation.reset();
        s.watch.Capture(rb.transform());
    }
    if (s.pushed) {
        if (!s.kinematic) {
            body.applyCentralForce(s.force);
            body.applyTorque(s.torque);
            body.applyCentralImpulse(s.impulse);
            body.applyTorqueImpulse(s.angularImpulse);
            btVector3 spin =
                (s.angularAcceleration * seconds + s.angularVelocityChange) * body.getAngularFactor();
            if (!spin.fuzzyZero()) body.setAngularVelocity(body.getAngularVelocity() + spin);
            body.activate(true);
        }
        s.force.setZero();
        s.torque.setZero();
        s.impulse.setZero();
        s.angularImpulse.setZero();
        s.angularAcceleration.setZero();
        s.angularVelocityChange.setZero();
        s.pushed = false;
    }
    s.linearBefore = body.getLinearVelocity();
    s.angularBefore = body.getAngularVelocity();
    s.centerBefore = body.getCenterOfMassPosition();
    s.activeBefore = body.isActive();
}

void PhysicsWorld::WriteBack() {
    // Parents first: a child body's local pose is worked out against its parent's new pose.
    if (writeOrderStale_) {
        writeOrder_.clear();
        for (Rigidbody* rb : bodies_) {
            int depth = 0;
            bool belowBody = false;
            for (const Transform* t = rb->transform().parent(); t; t = t->parent()) {
                ++depth;
                const Rigidbody* above = t->gameObject().GetComponent<Rigidbody>();
                belowBody = belowBody || (above && above->state_);
            }
            rb->state_->belowBody = belowBody;
            writeOrder_.emplace_back(depth, rb);
        }
        std::stable_sort(writeOrder_.begin(), writeOrder_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        writeOrderStale_ = false;
    }
    written_.clear();
    for (const auto& entry : writeOrder_) {
        Rigidbody* rb = entry.second;
        BodyState& s = *rb->state_;
        if (!s.inWorld) continue;
        btRigidBody& body = *s.body;
        // A sleeping body is written only when a body above it carried its transform away.
        const bool write = s.kinematic ? s.writeBack
                                       : s.activeBefore || body.isActive() || s.writeBack ||
                                             (s.belowBody && s.watch.Changed());
        if (!write) continue;
        // Most bodies have their centre of mass at their origin: the offset would change nothing.
        const bool centred = s.centerOfMass == Vector3(0.0f);
        const btTransform pose =
            centred ? body.getWorldTransform() : body.getWorldTransform() * Offset(-s.centerOfMass);
        Transform& t = rb->transform();
        t.SetPosition(FromBullet(pose.getOrigin()));
        t.SetRotation(FromBullet(pose.getRotation()));
        s.writeBack = false;
        written_.push_back(rb);
    }
    for (Rigidbody* rb : written_) rb->state_->watch.Capture(rb->transform());
}

}  // namespace engine::physics
