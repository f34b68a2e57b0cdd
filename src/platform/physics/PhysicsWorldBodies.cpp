// Bodies and colliders entering and leaving the world, and kept in step with their components:
// settings, compound shapes, standalone colliders and the bodies they wake.
#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/MassProperties.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldInternal.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Log.h"

namespace engine::physics {

namespace {

// Bullet takes a mass of 0 to mean an immovable body, so a dynamic body needs some positive mass.
constexpr float kMinimumMass = 1e-7f;
constexpr float kFriction = 0.6f;

// Bullet damps by (1 - d)^dt per step; the common engines divide by (1 + drag * dt).
float DampingFromDrag(float drag) {
    // Written as a negation so that NaN ends here too, along with zero and negative drag.
    if (!(drag > 0.0f)) return 0.0f;
    if (!std::isfinite(drag)) return 1.0f;
    const double dt = Time::kFixedDeltaTime;
    // Inverts Bullet's formula so that one step scales the velocity by exactly perStep. If dt were
    // 0.02, a drag of 1 would give perStep = 1 / 1.02 = 0.980 and a damping of 1 - 0.980^50, about
    // 0.63; Bullet's (1 - 0.63)^0.02 is then 0.980 again.
    double perStep = 1.0 / (1.0 + drag * dt);
    return static_cast<float>(std::clamp(1.0 - std::pow(perStep, 1.0 / dt), 0.0, 1.0));
}

// Wakes each dynamic body the broadphase reports; static and kinematic objects are passed over.
class WakeCallback : public btBroadphaseAabbCallback {
public:
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (btRigidBody* body = btRigidBody::upcast(object); body && !body->isStaticOrKinematicObject())
            body->activate(true);
        return true;
    }
};

}  // namespace

// ---- entering and leaving ----------------------------------------------------------------------

void PhysicsWorld::Add(Rigidbody& rb) {
    if (rb.state_) return;
    // Has to come before the body is listed: a fresh Bullet world is only made while the lists are
    // empty.
    PrepareForEntry();
    auto state = std::make_unique<BodyState>();
    state->compound = std::make_unique<btCompoundShape>();
    // Mass, inertia and the empty compound are placeholders. The state starts unconfigured and
    // marked for rebuild, so the next Sync fills in the real values and only then adds the body to
    // the Bullet world.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, state->compound.get(), btVector3(1, 1, 1));
    info.m_friction = kFriction;
    state->body = std::make_unique<btRigidBody>(info);
    state->body->setUserPointer(&rb);
    state->body->setUserIndex(kUserBody);
    // Velocities kept on the component become the starting ones. Remove sets them back to zero, so
    // a body that leaves and enters again starts at rest unless they are written in between.
    state->body->setLinearVelocity(ToBullet(rb.offlineVelocity_));
    state->body->setAngularVelocity(ToBullet(rb.offlineAngularVelocity_));
    state->watch.Capture(rb.transform());
    rb.state_ = std::move(state);
    bodies_.push_back(&rb);
    structureDirty_ = true;
    writeOrderStale_ = true;
}

void PhysicsWorld::Remove(Rigidbody& rb) {
    if (!rb.state_) return;
    BodyState& s = *rb.state_;
    // Constraints refer to the Bullet body, so they go first, while it still exists.
    for (Joint* j : joints_)
        if (j->state_ && (j->state_->own == &rb || j->state_->connected == &rb)) RemoveConstraint(*j);
    if (s.inWorld) {
        WakeOverlapping(*s.body);  // what rested on it falls
        world_->removeRigidBody(s.body.get());
    }
    // Its colliders become static, or join a body further up, at the next sync.
    for (Collider* part : s.parts) {
        // Parts are released by hand rather than through Unplace: the compound that points at
        // their shapes dies with this state, so no shape has to be retired.
        if (!part || !part->state_) continue;
        part->state_->placed = false;
        part->state_->owner = nullptr;
        part->state_->part = -1;
    }
    // The parts were cleared above, so only triggers riding on the body still name it as owner.
    // Their Bullet objects are removed before the body they were told to ignore is destroyed.
    for (Collider* c : colliders_)
        if (c->state_->owner == &rb) Unplace(*c);
    rb.offlineVelocity_ = Vector3(0.0f);
    rb.offlineAngularVelocity_ = Vector3(0.0f);
    rb.state_.reset();
    std::erase(bodies_, &rb);
    structureDirty_ = true;
    // The write order still holds a pointer to this body; WriteBack makes the list anew before it
    // reads it.
    writeOrderStale_ = true;
}

void PhysicsWorld::Add(Collider& c) {
    if (c.state_) return;
    PrepareForEntry();
    c.state_ = std::make_unique<ColliderState>();
    c.state_->id = nextColliderId_++;
    colliders_.push_back(&c);
    structureDirty_ = true;
}

void PhysicsWorld::Remove(Collider& c) {
    if (!c.state_) return;
    // Must run before the state is destroyed: a part's shape is moved to retiredShapes_ because
    // the body's compound may still point at it.
    Unplace(c);
    c.state_.reset();
    std::erase(colliders_, &c);
    structureDirty_ = true;
}

// ---- bringing them into the world --------------------------------------------------------------

void PhysicsWorld::Sync(bool stepping) {
    // The order matters: settings and colliders only mark bodies for rebuilding, then each marked
    // body is rebuilt once, and joints follow when the bodies are in place. With `stepping` false,
    // only new components and changes of structure are handled; moved transforms, changed settings
    // and joints wait for the next step.
    bool bodyMoved = false;
    // Every body's watch was seen unchanged or taken again by the last write-back, except below a
    // body that write-back moved; with no watched transform changed since, only those can differ.
    const bool codeMoved = !settled_ || Transform::watchedChanges() != settledChanges_;
    for (Rigidbody* rb : bodies_) {
        BodyState& s = *rb->state_;
        if (stepping) s.moved = (codeMoved || s.belowBody) && s.watch.Changed();
        if (s.moved) writeOrderStale_ = true;  // it may have a new parent
        bodyMoved = bodyMoved || s.moved;
        // The comparison is bit for bit, so a field left at NaN counts as unchanged and is not
        // applied again on every step.
        if (!s.configured || (stepping && !s.applied.Same(*rb))) UpdateBodySettings(*rb);
    }
    if (stepping && CollidersSettled(bodyMoved)) {
        // Placing a rider again moves it to the back of the list.
        ridersVisited_ = riders_;
        for (Collider* c : ridersVisited_) UpdateCollider(*c, true, false);
    } else {
        for (Collider* c : colliders_) UpdateCollider(*c, stepping, colliderSettingChanged_);
        // Cleared only in a step, because outside one UpdateCollider returns before it compares
        // settings.
        if (stepping) colliderSettingChanged_ = false;
    }
    for (Rigidbody* rb : bodies_)
        if (rb->state_->rebuild) RebuildBody(*rb);
    // Unplace marked every body that lost a part, so the rebuilds above have replaced the
    // compounds that used these shapes.
    retiredShapes_.clear();
    if (stepping)
        for (Joint* j : joints_) UpdateJoint(*j);
    // Cleared last: UpdateCollider reads the flag to look for owners again, and Unplace may set it
    // during the loop.
    structureDirty_ = false;
}

// Passes on only the settings that differ from what the Bullet body carries, or all of them on the
// first call. Mass, kinematic state and centre of mass also ask for a rebuild. Gravity and
// activation are skipped while the body is outside the world, since RebuildBody applies both when
// it adds the body.
void PhysicsWorld::UpdateBodySettings(Rigidbody& rb) {
    BodyState& s = *rb.state_;
    btRigidBody& body = *s.body;
    float mass = rb.mass;
    // Zero or negative mass becomes 1e-7 kg, while NaN or infinity becomes 1 kg. The warning is
    // given once per stay in the world.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        float used = std::isfinite(mass) ? kMinimumMass : 1.0f;
        if (!s.warnedMass)
            Log::Warning("Rigidbody on " + rb.name() + ": mass " + FormatFloat(mass) +
                         " is not a positive number; " + FormatFloat(used) + " is used");
        s.warnedMass = true;
        mass = used;
    }
    if (!s.configured || mass != s.mass || rb.isKinematic != s.kinematic) {
        s.mass = mass;
        s.kinematic = rb.isKinematic;
        s.rebuild = true;
    }
    Vector3 com = physics::IsFinite(rb.centerOfMass) ? rb.centerOfMass : Vector3(0.0f);
    if (!s.configured || !SameBits(com, s.centerOfMass)) {
        if (s.configured) ++s.frameVersion;
        s.centerOfMass = com;
        if (IsFinite(rb.transform())) {
            // The Bullet body's origin is its centre of mass, so a new centre shifts the frame
            // though the object stays put. The interpolation transform is set as well, or a
            // kinematic body would take a velocity from the shift.
            btTransform frame = BodyFrame(rb.transform(), com);
            body.setWorldTransform(frame);
            body.setInterpolationWorldTransform(frame);
        } else {
            Log::Error("Rigidbody on " + rb.name() +
                       " has a transform that is not finite; it stays at the origin");
        }
        s.rebuild = true;
    }
    if (!s.configured || !SameBits(rb.drag, s.drag) || !SameBits(rb.angularDrag, s.angularDrag)) {
        s.drag = rb.drag;
        s.angularDrag = rb.angularDrag;
        body.setDamping(DampingFromDrag(rb.drag), DampingFromDrag(rb.angularDrag));
    }
    if (!s.configured || rb.useGravity != s.useGravity) {
        s.useGravity = rb.useGravity;
        if (s.inWorld) {
            ApplyBodyGravity(rb);
            body.activate(true);
        }
    }
    if (!s.configured || rb.constraints != s.constraints) {
        s.constraints = rb.constraints;
        // A factor of 0 blocks an axis and 1 leaves it free: FreezePositionY alone gives a linear
        // factor of (1, 0, 1).
        auto free = [&](RigidbodyConstraints flag) {
            return HasConstraint(rb.constraints, flag) ? 0.0f : 1.0f;
        };
        body.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                       free(RigidbodyConstraints::FreezePositionY),
                                       free(RigidbodyConstraints::FreezePositionZ)));
        body.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                        free(RigidbodyConstraints::FreezeRotationY),
                                        free(RigidbodyConstraints::FreezeRotationZ)));
    }
    if (!s.configured || !SameBits(rb.sleepThreshold, s.sleepThreshold)) {
        s.sleepThreshold = rb.sleepThreshold;
        if (s.inWorld) ApplyActivation(rb);
    }
    // Keeps the raw fields, not the corrected ones. With a mass of -1, storing the corrected 1e-7
    // would make the settings look changed on every step.
    s.applied = BodySettings::Of(rb);
    s.configured = true;
}

void PhysicsWorld::ApplyBodyGravity(Rigidbody& rb) {
    BodyState& s = *rb.state_;
    btRigidBody& body = *s.body;
    if (s.useGravity && !s.kinematic) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(world_->getGravity());
    } else {
        // Zero gravity alone would not last: without the flag Bullet hands the world's gravity to
        // the body when it is added or the world's gravity changes.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsWorld::ApplyActivation(Rigidbody& rb) {
    BodyState& s = *rb.state_;
    btRigidBody& body = *s.body;
    // Kinematic bodies stay awake so that what they push notices them.
    if (s.kinematic || !(s.sleepThreshold > 0.0f)) {
        body.forceActivationState(DISABLE_DEACTIVATION);
        return;
    }
    // The threshold is kinetic energy per mass, e = v^2 / 2.
    btScalar speed = std::sqrt(2.0f * s.sleepThreshold);
    // A threshold of 0.005 gives sqrt(0.01) = 0.1, used both as m/s and as rad/s.
    body.setSleepingThresholds(speed, speed);
    // A plain activate() does not leave DISABLE_DEACTIVATION, so a body that may now sleep has to
    // be forced out of it.
    if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
}

// Takes the body out of the world, builds its compound from the current parts and adds it back
// with the collision group that fits its kinematic state. The btRigidBody itself is kept, and its
// velocities with it.
void PhysicsWorld::RebuildBody(Rigidbody& rb) {
    BodyState& s = *rb.state_;
    btRigidBody& body = *s.body;
    if (s.inWorld) {
        world_->removeRigidBody(&body);
        s.inWorld = false;
    }
    std::vector<Collider*> parts;
    parts.reserve(s.parts.size());
    for (Collider* part : s.parts) {
        // Closes the gaps left by Unplace: parts A, null, C become A, C, and C's index goes from 2
        // to 1. List and compound must keep the same order, because ColliderOf looks a child index
        // up in the list.
        if (!part) continue;
        part->state_->part = static_cast<int>(parts.size());
        parts.push_back(part);
    }
    s.parts = std::move(parts);

    auto compound = std::make_unique<btCompoundShape>(true, std::max(1, static_cast<int>(s.parts.size())));
    const btTransform toBody = BodyFrame(rb.transform(), s.centerOfMass).inverse();
    for (Collider* part : s.parts) {
        btTransform pose = btTransform::getIdentity();
        if (IsFinite(part->transform()) && IsFinite(rb.transform())) {
            pose = toBody * ColliderPose(*part);
        } else {
            Log::Error("Collider on " + part->name() +
                       " has a transform that is not finite; it sits at its body's centre");
        }
        compound->addChildShape(pose, part->state_->shape.get());
    }
    // Frees the old compound while the body may still point at it. The body is out of the world
    // and gets its new shape just below, before anything uses it.
    s.compound = std::move(compound);
    // A lone collider centred on the body's frame is the body's shape as it is: Bullet then meets
    // it directly rather than through a compound of one. The compound still gives the inertia.
    btCollisionShape* shape = s.compound.get();
    // The collider must sit on the body's own object and share its centre, since a bare shape has
    // no offset. A collider centre of (0, 1, 0) with the centre of mass at zero keeps the
    // compound.
    if (s.parts.size() == 1 && &s.parts.front()->transform() == &rb.transform() &&
        SameBits(s.parts.front()->state_->center, s.centerOfMass))
        shape = s.parts.front()->state_->shape.get();
    body.setCollisionShape(shape);

    if (s.kinematic) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        // A mass of 0 makes Bullet flag the body as static; that flag is cleared again, or the
        // body would be added as a sleeping static one.
        body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        body.setMassProps(s.mass, CompoundInertia(*s.compound, s.mass));
        body.setCollisionFlags(body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                                            btCollisionObject::CF_KINEMATIC_OBJECT));
    }
    body.updateInertiaTensor();
    world_->addRigidBody(&body, s.kinematic ? kKinematicGroup : kBodyGroup, kAllGroups);
    s.inWorld = true;
    s.rebuild = false;
    // Has to follow setMassProps, because Bullet stores gravity as a force worked out from the
    // current mass.
    ApplyBodyGravity(rb);
    ApplyActivation(rb);
}

Rigidbody* PhysicsWorld::FindOwner(const Collider& c) const {
    // The search starts at the collider's own object and takes the nearest body that is in the
    // world's list. One without state is passed over, so its colliders go to a body further up or
    // become static.
    for (const Transform* t = &c.transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->state_) return rb;
    return nullptr;
}

bool PhysicsWorld::CollidersSettled(bool bodyMoved) const {
    // Every watch other than a rider's was seen unchanged or taken again at the last step, and
    // the write-back only moves bodies, which no collider but a rider watches.
    return settled_ && !structureDirty_ && !colliderSettingChanged_ && !bodyMoved &&
           Transform::watchedChanges() == settledChanges_;
}

// Does the least work that fits the change: a new owner, trigger flag, setting or scale places the
// collider again with a new shape, while a plain move only updates its pose or asks for a rebuild
// of its body.
void PhysicsWorld::UpdateCollider(Collider& c, bool stepping, bool checkSettings) {
    ColliderState& s = *c.state_;
    const bool moved = stepping && s.placed && s.watch.Changed();
    // A move can also mean a new parent, so the owner is looked up again.
    if (!s.placed || structureDirty_ || moved) {
        Rigidbody* owner = FindOwner(c);
        if (!s.placed || owner != s.owner || c.isTrigger() != s.isTrigger) {
            Unplace(c);
            Place(c, owner);
            return;
        }
    }
    if (!stepping) return;
    if (checkSettings && (!SameBits(c.center(), s.center) || !SameBits(c.ShapeParameters(), s.parameters) ||
                          c.isTrigger() != s.isTrigger)) {
        Rigidbody* owner = s.owner;
        Unplace(c);
        Place(c, owner);
        return;
    }
    // A part's watch stops at its owner, so a rescaled owner does not show in it; the scale is
    // compared whenever the owner moved.
    const bool ownerMoved = s.owner && s.owner->state_->moved;
    if (!moved && !ownerMoved) return;
    if (!SameBits(c.transform().lossyScale(), s.scale)) {
        Rigidbody* owner = s.owner;
        Unplace(c);
        Place(c, owner);
        return;
    }
    if (!moved) return;
    if (s.object) {
        if (IsFinite(c.transform())) {
            // Called before and after the move, so bodies that rested on the old place fall and
            // bodies at the new place notice it.
            if (!s.owner) WakeOverlapping(*s.object);
            s.object->setWorldTransform(ColliderPose(c));
            // The world does not refresh the bounds of sleeping objects by itself, so a moved
            // static collider would be found at its old place.
            world_->updateSingleAabb(s.object.get());
            if (!s.owner) WakeOverlapping(*s.object);
        }
        s.watch.Capture(c.transform());
    } else {
        // Moved within its body: the compound is put together again.
        s.owner->state_->rebuild = true;
        s.watch.Capture(c.transform(), &s.owner->transform());
    }
}

// Expects a collider that is not placed. The values copied here are what UpdateCollider later
// compares to find a change.
void PhysicsWorld::Place(Collider& c, Rigidbody* owner) {
    ColliderState& s = *c.state_;
    s.owner = owner;
    s.isTrigger = c.isTrigger();
    s.center = c.center();
    s.parameters = c.ShapeParameters();
    s.scale = c.transform().lossyScale();
    s.shape = c.CreateShape(s.scale);
    if (owner && !c.isTrigger()) {
        BodyState& body = *owner->state_;
        // A provisional index at the end of the list; the rebuild asked for below renumbers the
        // parts.
        s.part = static_cast<int>(body.parts.size());
        body.parts.push_back(&c);
        body.rebuild = true;
        s.watch.Capture(c.transform(), &owner->transform());
    } else {
        PlaceStandalone(c);
        s.watch.Capture(c.transform());
    }
    s.placed = true;
}

void PhysicsWorld::PlaceStandalone(Collider& c) {
    ColliderState& s = *c.state_;
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(s.shape.get());
    object->setUserPointer(&c);
    object->setUserIndex(kUserCollider);
    object->setFriction(kFriction);
    int flags = s.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (s.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    if (IsFinite(c.transform())) {
        object->setWorldTransform(ColliderPose(c));
    } else {
        Log::Error("Collider on " + c.name() + " has a transform that is not finite; it stays at the origin");
    }
    int group = kStaticGroup;
    int mask = s.isTrigger ? kStaticTriggerMask : kStaticMask;
    if (s.owner) {
        // A trigger riding on a body: it follows the body every step and never meets the body itself.
        group = kBodyGroup;
        mask = kAllGroups;
        object->forceActivationState(DISABLE_DEACTIVATION);
        object->setIgnoreCollisionCheck(s.owner->state_->body.get(), true);
    } else {
        object->forceActivationState(ISLAND_SLEEPING);
    }
    world_->addCollisionObject(object.get(), group, mask);
    s.object = std::move(object);
    if (s.owner) riders_.push_back(&c);
    if (!s.owner) WakeOverlapping(*s.object);
}

void PhysicsWorld::Unplace(Collider& c) {
    ColliderState& s = *c.state_;
    if (!s.placed) return;
    if (s.object) {
        if (!s.owner) WakeOverlapping(*s.object);
        if (s.owner) std::erase(riders_, &c);
        world_->removeCollisionObject(s.object.get());
        s.object.reset();
        s.shape.reset();
    } else if (s.owner && s.owner->state_) {
        BodyState& body = *s.owner->state_;
        // The slot is emptied rather than erased, so the other parts keep the child indices the
        // current compound uses.
        if (s.part >= 0 && s.part < static_cast<int>(body.parts.size()))
            body.parts[static_cast<std::size_t>(s.part)] = nullptr;
        body.rebuild = true;
        // The compound still points at the shape until it is rebuilt before the next step or query.
        retiredShapes_.push_back(std::move(s.shape));
        // Makes the next Flush run a Sync, so the body is rebuilt even if a query comes before the
        // next step.
        structureDirty_ = true;
    }
    s.owner = nullptr;
    s.part = -1;
    s.placed = false;
}

// Tests bounds only, at the object's current transform, so callers must run it before a move to
// reach the old place. The 5 cm margin catches bodies resting with a small gap: bounds ending at y
// = 1 also wake a body whose bounds begin at 1.04.
void PhysicsWorld::WakeOverlapping(const btCollisionObject& object) {
    btVector3 low, high;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
    btVector3 margin(0.05f, 0.05f, 0.05f);
    WakeCallback wake;
    broadphase_->aabbTest(low - margin, high + margin, wake);
}

}  // namespace engine::physics
