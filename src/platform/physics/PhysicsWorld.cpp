#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Log.h"

namespace engine::physics {

namespace {

// Collision filter groups. Static colliders never meet each other; kinematic bodies meet static
// colliders only through triggers.
constexpr int kStaticGroup = 1;
constexpr int kBodyGroup = 2;  // dynamic bodies, and triggers riding on any body
constexpr int kKinematicGroup = 4;
constexpr int kAllGroups = -1;
constexpr int kStaticMask = kBodyGroup;
constexpr int kStaticTriggerMask = kBodyGroup | kKinematicGroup;

// What a Bullet object's user pointer is.
constexpr int kUserBody = 1;
constexpr int kUserCollider = 2;

constexpr float kMinimumMass = 1e-7f;
constexpr float kFriction = 0.6f;

using PairKey = std::pair<unsigned long long, unsigned long long>;

struct PairKeyHash {
    std::size_t operator()(const PairKey& key) const {
        return std::hash<unsigned long long>()(key.first * 0x9E3779B97F4A7C15ull ^ key.second);
    }
};

btTransform Offset(const Vector3& v) {
    btTransform t;
    t.setIdentity();
    t.setOrigin(ToBullet(v));
    return t;
}

bool IsFinite(const Transform& t) {
    return physics::IsFinite(t.position()) && physics::IsFinite(t.rotation()) &&
           physics::IsFinite(t.lossyScale());
}

btTransform ObjectPose(const Transform& t) {
    return btTransform(ToBullet(t.rotation()), ToBullet(t.position()));
}

// A body's Bullet frame: its object's pose moved to the centre of mass.
btTransform BodyFrame(const Transform& t, const Vector3& centerOfMass) {
    return ObjectPose(t) * Offset(centerOfMass);
}

btTransform ColliderPose(const Collider& c) {
    const Transform& t = c.transform();
    return btTransform(ToBullet(t.rotation()), ToBullet(t.TransformPoint(c.center)));
}

// Bullet damps by (1 - d)^dt per step; the common engines divide by (1 + drag * dt).
float DampingFromDrag(float drag) {
    if (!(drag > 0.0f)) return 0.0f;
    if (!std::isfinite(drag)) return 1.0f;
    const double dt = Time::kFixedDeltaTime;
    double perStep = 1.0 / (1.0 + drag * dt);
    return static_cast<float>(std::clamp(1.0 - std::pow(perStep, 1.0 / dt), 0.0, 1.0));
}

btScalar Volume(const btCollisionShape& shape) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            return 8.0f * h.x() * h.y() * h.z();
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            btScalar r = static_cast<const btSphereShape&>(shape).getRadius();
            return 4.0f / 3.0f * SIMD_PI * r * r * r;
        }
        default: {
            btVector3 low, high;
            shape.getAabb(btTransform::getIdentity(), low, high);
            btVector3 d = high - low;
            return d.x() * d.y() * d.z();
        }
    }
}

// The diagonal inertia of a compound about its origin: each child weighs by its volume, turned
// into the compound's frame and moved by the parallel axis rule.
btVector3 CompoundInertia(const btCompoundShape& compound, btScalar mass) {
    const int n = compound.getNumChildShapes();
    if (n == 0) return btVector3(1, 1, 1) * (0.1f * mass);  // a solid ball of radius 0.5
    btScalar total = 0;
    for (int i = 0; i < n; ++i) total += Volume(*compound.getChildShape(i));
    btVector3 inertia(0, 0, 0);
    for (int i = 0; i < n; ++i) {
        const btCollisionShape& shape = *compound.getChildShape(i);
        btScalar share = total > 0 ? mass * Volume(shape) / total : mass / static_cast<btScalar>(n);
        btVector3 local;
        shape.calculateLocalInertia(share, local);
        const btTransform& t = compound.getChildTransform(i);
        const btMatrix3x3& r = t.getBasis();
        const btVector3& d = t.getOrigin();
        for (int row = 0; row < 3; ++row) {
            btScalar turned = 0;
            for (int k = 0; k < 3; ++k) turned += r[row][k] * r[row][k] * local[k];
            inertia[row] += turned + share * (d.length2() - d[row] * d[row]);
        }
    }
    const btScalar floor = mass * 1e-6f;
    return btVector3(std::max(inertia.x(), floor), std::max(inertia.y(), floor),
                     std::max(inertia.z(), floor));
}

// Calls a physics callback on every component of an object that is still live when its turn
// comes, while the pair it reports is still in the world.
template <class Call, class Valid>
void Deliver(GameObject& go, const char* what, Call&& call, Valid&& valid) {
    std::vector<Ref<Component>> receivers;
    receivers.reserve(go.components().size());
    for (const auto& c : go.components()) receivers.emplace_back(c.get());
    for (auto& ref : receivers) {
        Component* c = ref.get();
        if (!c || !valid()) continue;
        try {
            call(*c);
        } catch (const std::exception& e) {
            Log::Error("Exception in " + c->GetType().name + "." + what + " on " + c->name() + ": " +
                       e.what());
        }
    }
}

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

struct PhysicsWorld::ContactReport {
    PairKey key;
    Ref<Collider> a;  // the collider with the smaller id
    Ref<Collider> b;
    std::vector<ContactPoint> points;  // seen from a: normals point towards a
    Vector3 impulseOnA{0.0f};
    Vector3 relativeVelocityForA{0.0f};  // b's velocity relative to a's
};

struct PhysicsWorld::JointBreak {
    Ref<Joint> joint;
    float force;
};

// ---- the world ---------------------------------------------------------------------------------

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
    retiredShapes_.clear();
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

// ---- entering and leaving ----------------------------------------------------------------------

void PhysicsWorld::Add(Rigidbody& rb) {
    if (rb.state_) return;
    PrepareForEntry();
    auto state = std::make_unique<BodyState>();
    state->compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, state->compound.get(), btVector3(1, 1, 1));
    info.m_friction = kFriction;
    state->body = std::make_unique<btRigidBody>(info);
    state->body->setUserPointer(&rb);
    state->body->setUserIndex(kUserBody);
    state->body->setLinearVelocity(ToBullet(rb.offlineVelocity_));
    state->body->setAngularVelocity(ToBullet(rb.offlineAngularVelocity_));
    state->watch.Capture(rb.transform());
    rb.state_ = std::move(state);
    bodies_.push_back(&rb);
    structureDirty_ = true;
}

void PhysicsWorld::Remove(Rigidbody& rb) {
    if (!rb.state_) return;
    BodyState& s = *rb.state_;
    for (Joint* j : joints_)
        if (j->state_ && (j->state_->own == &rb || j->state_->connected == &rb)) RemoveConstraint(*j);
    if (s.inWorld) {
        WakeOverlapping(*s.body);  // what rested on it falls
        world_->removeRigidBody(s.body.get());
    }
    // Its colliders become static, or join a body further up, at the next sync.
    for (Collider* part : s.parts) {
        if (!part || !part->state_) continue;
        part->state_->placed = false;
        part->state_->owner = nullptr;
        part->state_->part = -1;
    }
    for (Collider* c : colliders_)
        if (c->state_->owner == &rb) Unplace(*c);
    rb.offlineVelocity_ = Vector3(0.0f);
    rb.offlineAngularVelocity_ = Vector3(0.0f);
    rb.state_.reset();
    std::erase(bodies_, &rb);
    structureDirty_ = true;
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
    Unplace(c);
    c.state_.reset();
    std::erase(colliders_, &c);
    structureDirty_ = true;
}

void PhysicsWorld::Add(Joint& j) {
    if (j.state_) return;
    PrepareForEntry();
    j.state_ = std::make_unique<JointState>();
    joints_.push_back(&j);
}

void PhysicsWorld::Remove(Joint& j) {
    if (!j.state_) return;
    RemoveConstraint(j);
    j.state_.reset();
    std::erase(joints_, &j);
}

// ---- bringing the components into the world ---------------------------------------------------

void PhysicsWorld::Sync(bool stepping) {
    for (Rigidbody* rb : bodies_) {
        BodyState& s = *rb->state_;
        if (stepping) s.moved = s.watch.Changed();
        if (stepping || !s.configured) UpdateBodySettings(*rb);
    }
    for (Collider* c : colliders_) UpdateCollider(*c, stepping);
    for (Rigidbody* rb : bodies_)
        if (rb->state_->rebuild) RebuildBody(*rb);
    retiredShapes_.clear();
    if (stepping)
        for (Joint* j : joints_) UpdateJoint(*j);
    structureDirty_ = false;
}

void PhysicsWorld::UpdateBodySettings(Rigidbody& rb) {
    BodyState& s = *rb.state_;
    btRigidBody& body = *s.body;
    float mass = rb.mass;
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
    s.configured = true;
}

void PhysicsWorld::ApplyBodyGravity(Rigidbody& rb) {
    BodyState& s = *rb.state_;
    btRigidBody& body = *s.body;
    if (s.useGravity && !s.kinematic) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(world_->getGravity());
    } else {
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
    body.setSleepingThresholds(speed, speed);
    if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
}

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
    body.setCollisionShape(compound.get());
    s.compound = std::move(compound);

    if (s.kinematic) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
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
    ApplyBodyGravity(rb);
    ApplyActivation(rb);
}

Rigidbody* PhysicsWorld::FindOwner(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->state_) return rb;
    return nullptr;
}

void PhysicsWorld::UpdateCollider(Collider& c, bool stepping) {
    ColliderState& s = *c.state_;
    const bool moved = stepping && s.placed && s.watch.Changed();
    if (!s.placed || structureDirty_ || moved) {
        Rigidbody* owner = FindOwner(c);
        if (!s.placed || owner != s.owner || c.isTrigger != s.isTrigger) {
            Unplace(c);
            Place(c, owner);
            return;
        }
    }
    if (!stepping) return;
    if (!SameBits(c.center, s.center) || !SameBits(c.ShapeParameters(), s.parameters) ||
        c.isTrigger != s.isTrigger) {
        Rigidbody* owner = s.owner;
        Unplace(c);
        Place(c, owner);
        return;
    }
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
            if (!s.owner) WakeOverlapping(*s.object);
            s.object->setWorldTransform(ColliderPose(c));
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

void PhysicsWorld::Place(Collider& c, Rigidbody* owner) {
    ColliderState& s = *c.state_;
    s.owner = owner;
    s.isTrigger = c.isTrigger;
    s.center = c.center;
    s.parameters = c.ShapeParameters();
    s.scale = c.transform().lossyScale();
    s.shape = c.CreateShape(s.scale);
    if (owner && !c.isTrigger) {
        BodyState& body = *owner->state_;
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
    if (!s.owner) WakeOverlapping(*s.object);
}

void PhysicsWorld::Unplace(Collider& c) {
    ColliderState& s = *c.state_;
    if (!s.placed) return;
    if (s.object) {
        if (!s.owner) WakeOverlapping(*s.object);
        world_->removeCollisionObject(s.object.get());
        s.object.reset();
        s.shape.reset();
    } else if (s.owner && s.owner->state_) {
        BodyState& body = *s.owner->state_;
        if (s.part >= 0 && s.part < static_cast<int>(body.parts.size()))
            body.parts[static_cast<std::size_t>(s.part)] = nullptr;
        body.rebuild = true;
        // The compound still points at the shape until it is rebuilt before the next step or query.
        retiredShapes_.push_back(std::move(s.shape));
        structureDirty_ = true;
    }
    s.owner = nullptr;
    s.part = -1;
    s.placed = false;
}

void PhysicsWorld::WakeOverlapping(const btCollisionObject& object) {
    btVector3 low, high;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
    btVector3 margin(0.05f, 0.05f, 0.05f);
    WakeCallback wake;
    broadphase_->aabbTest(low - margin, high + margin, wake);
}

// ---- joints ------------------------------------------------------------------------------------

void PhysicsWorld::UpdateJoint(Joint& j) {
    JointState& s = *j.state_;
    if (s.broken) return;
    Rigidbody* own = j.GetComponent<Rigidbody>();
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
    const bool rebuild = !s.constraint || s.own != own || s.connected != connected ||
                         s.ownVersion != own->state_->frameVersion ||
                         (connected && s.connectedVersion != connected->state_->frameVersion) ||
                         !SameBits(s.anchor, j.anchor) || !SameBits(s.axis, j.axis) ||
                         s.enableCollision != j.enableCollision;
    if (rebuild) {
        RemoveConstraint(j);
        CreateConstraint(j, *own, connected);
    }
    if (!SameBits(s.breakForce, j.breakForce)) ApplyBreakForce(j);
    j.UpdateConstraint(*s.constraint);
}

void PhysicsWorld::CreateConstraint(Joint& j, Rigidbody& own, Rigidbody* connected) {
    JointState& s = *j.state_;
    const Transform& t = j.transform();
    Vector3 axis = t.rotation() * j.axis;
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
    const btTransform jointWorld(shortestArcQuat(btVector3(0, 0, 1), ToBullet(glm::normalize(axis))),
                                 ToBullet(pivot));
    // From the transforms, like the anchor: a body moved from code is placed there before the step.
    const btTransform ownWorld = BodyFrame(own.transform(), own.state_->centerOfMass);
    const btTransform connectedWorld =
        connected ? BodyFrame(connected->transform(), connected->state_->centerOfMass)
                  : btTransform::getIdentity();
    btRigidBody& connectedBody = connected ? *connected->state_->body : btTypedConstraint::getFixedBody();

    const btTransform frameInOwn = ownWorld.inverse() * jointWorld;
    s.constraint = j.CreateConstraint(*own.state_->body, connectedBody, frameInOwn,
                                      connectedWorld.inverse() * jointWorld);
    s.anchorInOwn = frameInOwn.getOrigin();
    s.feedback = btJointFeedback();
    s.constraint->setJointFeedback(&s.feedback);
    s.constraint->enableFeedback(true);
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

    std::vector<JointBreak> breaks = CollectBrokenJoints();
    std::vector<ContactReport> triggers;
    std::vector<ContactReport> contacts;
    CollectContacts(triggers, contacts);
    DispatchTriggers(triggers);
    DispatchContacts(contacts);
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
    writeOrder_.clear();
    for (Rigidbody* rb : bodies_) {
        if (!rb->state_->inWorld) continue;
        int depth = 0;
        for (const Transform* t = rb->transform().parent(); t; t = t->parent()) ++depth;
        writeOrder_.emplace_back(depth, rb);
    }
    std::stable_sort(writeOrder_.begin(), writeOrder_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    written_.clear();
    for (const auto& [depth, rb] : writeOrder_) {
        BodyState& s = *rb->state_;
        btRigidBody& body = *s.body;
        // A sleeping body is written only when a parent body carried its transform away.
        const bool write = s.kinematic ? s.writeBack
                                       : s.activeBefore || body.isActive() || s.writeBack ||
                                             (depth > 0 && s.watch.Changed());
        if (!write) continue;
        const btTransform pose = body.getWorldTransform() * Offset(-s.centerOfMass);
        Transform& t = rb->transform();
        t.SetPosition(FromBullet(pose.getOrigin()));
        t.SetRotation(FromBullet(pose.getRotation()));
        s.writeBack = false;
        written_.push_back(rb);
    }
    for (Rigidbody* rb : written_) rb->state_->watch.Capture(rb->transform());
}

std::vector<PhysicsWorld::JointBreak> PhysicsWorld::CollectBrokenJoints() {
    std::vector<JointBreak> breaks;
    for (Joint* j : joints_) {
        JointState& s = *j->state_;
        if (!s.constraint) continue;
        bool broken = !s.constraint->isEnabled();
        float force = j->breakForce;
        if (!broken && j->breakTorque >= 0.0f && std::isfinite(j->breakTorque) &&
            s.TorqueAtAnchor().length() > j->breakTorque) {
            broken = true;
            force = j->breakTorque;
        }
        if (!broken) continue;
        RemoveConstraint(*j);
        s.broken = true;
        breaks.push_back(JointBreak{Ref<Joint>(j), force});
    }
    return breaks;
}

// ---- contacts and triggers ---------------------------------------------------------------------

void PhysicsWorld::CollectContacts(std::vector<ContactReport>& triggers,
                                   std::vector<ContactReport>& contacts) {
    std::vector<PairKey> currentTriggers;
    std::vector<PairKey> currentContacts;
    std::unordered_map<PairKey, std::size_t, PairKeyHash> newContacts;  // key → index in contacts

    auto velocityAt = [](const Collider& c, const btVector3& point) -> btVector3 {
        const Rigidbody* owner = c.state_->owner;
        if (!owner) return btVector3(0, 0, 0);
        const BodyState& s = *owner->state_;
        if (s.kinematic) return s.body->getVelocityInLocalPoint(point - s.body->getCenterOfMassPosition());
        return s.linearBefore + s.angularBefore.cross(point - s.centerBefore);
    };

    const int manifolds = dispatcher_->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold& manifold = *dispatcher_->getManifoldByIndexInternal(m);
        const int points = manifold.getNumContacts();
        if (points == 0) continue;
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& point = manifold.getContactPoint(p);
            Collider* c0 = ColliderOf(manifold.getBody0(), point.m_index0);
            Collider* c1 = ColliderOf(manifold.getBody1(), point.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const ColliderState& s0 = *c0->state_;
            const ColliderState& s1 = *c1->state_;
            if (s0.owner && s0.owner == s1.owner) continue;
            const bool trigger = s0.isTrigger || s1.isTrigger;
            // As in the common engines: a trigger needs a body on one side, a contact a dynamic body.
            if (trigger) {
                if (!s0.owner && !s1.owner) continue;
            } else {
                bool dynamic0 = s0.owner && !s0.owner->state_->kinematic;
                bool dynamic1 = s1.owner && !s1.owner->state_->kinematic;
                if (!dynamic0 && !dynamic1) continue;
            }
            const bool swap = s1.id < s0.id;
            Collider* a = swap ? c1 : c0;
            Collider* b = swap ? c0 : c1;
            const PairKey key(a->state_->id, b->state_->id);
            if (trigger) {
                currentTriggers.push_back(key);
                continue;
            }
            currentContacts.push_back(key);
            if (std::binary_search(previousContacts_.begin(), previousContacts_.end(), key)) continue;
            // m_normalWorldOnB points from body 1 towards body 0.
            const btVector3 normalTowardsA = swap ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
            const btVector3 where = (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f;
            auto [it, inserted] = newContacts.emplace(key, contacts.size());
            if (inserted) {
                ContactReport report;
                report.key = key;
                report.a = Ref<Collider>(a);
                report.b = Ref<Collider>(b);
                report.relativeVelocityForA = FromBullet(velocityAt(*b, where) - velocityAt(*a, where));
                contacts.push_back(std::move(report));
            }
            ContactReport& report = contacts[it->second];
            report.points.push_back(ContactPoint{FromBullet(where), FromBullet(normalTowardsA),
                                                 point.getDistance(), Ref<Collider>(a), Ref<Collider>(b)});
            report.impulseOnA += FromBullet(normalTowardsA * point.getAppliedImpulse());
        }
    }

    std::sort(currentTriggers.begin(), currentTriggers.end());
    currentTriggers.erase(std::unique(currentTriggers.begin(), currentTriggers.end()), currentTriggers.end());
    for (const PairKey& key : currentTriggers) {
        if (std::binary_search(previousTriggers_.begin(), previousTriggers_.end(), key)) continue;
        ContactReport report;
        report.key = key;
        triggers.push_back(std::move(report));
    }
    std::sort(currentContacts.begin(), currentContacts.end());
    currentContacts.erase(std::unique(currentContacts.begin(), currentContacts.end()), currentContacts.end());
    previousTriggers_ = std::move(currentTriggers);
    previousContacts_ = std::move(currentContacts);

    // Trigger reports need their colliders: find them by id among the colliders in the world.
    if (!triggers.empty()) {
        std::unordered_map<unsigned long long, Collider*> byId;
        for (Collider* c : colliders_) byId.emplace(c->state_->id, c);
        for (ContactReport& r : triggers) {
            r.a = Ref<Collider>(byId[r.key.first]);
            r.b = Ref<Collider>(byId[r.key.second]);
        }
    }
    std::sort(contacts.begin(), contacts.end(), [](const auto& x, const auto& y) { return x.key < y.key; });
}

void PhysicsWorld::DispatchTriggers(const std::vector<ContactReport>& reports) {
    for (const ContactReport& r : reports) {
        auto inWorld = [&r] {
            Collider* a = r.a.get();
            Collider* b = r.b.get();
            return a && b && a->state_ && a->state_->placed && b->state_ && b->state_->placed;
        };
        auto tell = [&](Collider& self, Collider& other) {
            auto call = [&other](Component& c) { c.OnTriggerEnter(other); };
            GameObject& go = self.gameObject();
            Deliver(go, "OnTriggerEnter", call, inWorld);
            if (!inWorld()) return;
            Rigidbody* body = self.state_->owner;
            if (body && &body->gameObject() != &go)
                Deliver(body->gameObject(), "OnTriggerEnter", call, inWorld);
        };
        if (!inWorld()) continue;
        tell(*r.a.get(), *r.b.get());
        if (!inWorld()) continue;
        tell(*r.b.get(), *r.a.get());
    }
}

void PhysicsWorld::DispatchContacts(const std::vector<ContactReport>& reports) {
    for (const ContactReport& r : reports) {
        auto inWorld = [&r] {
            Collider* a = r.a.get();
            Collider* b = r.b.get();
            return a && b && a->state_ && a->state_->placed && b->state_ && b->state_->placed;
        };
        auto tell = [&](Collider& self, Collider& other, bool forA) {
            Collision collision;
            collision.collider = Ref<Collider>(&other);
            collision.rigidbody = Ref<Rigidbody>(other.state_->owner);
            collision.gameObject = Ref<GameObject>(&other.gameObject());
            collision.transform = Ref<Transform>(&other.transform());
            collision.relativeVelocity = forA ? r.relativeVelocityForA : -r.relativeVelocityForA;
            collision.impulse = forA ? r.impulseOnA : -r.impulseOnA;
            collision.contacts.reserve(r.points.size());
            for (const ContactPoint& p : r.points)
                collision.contacts.push_back(ContactPoint{p.point, forA ? p.normal : -p.normal, p.separation,
                                                          Ref<Collider>(&self), Ref<Collider>(&other)});
            auto call = [&collision](Component& c) { c.OnCollisionEnter(collision); };
            GameObject& go = self.gameObject();
            Deliver(go, "OnCollisionEnter", call, inWorld);
            if (!inWorld()) return;
            Rigidbody* body = self.state_->owner;
            if (body && &body->gameObject() != &go)
                Deliver(body->gameObject(), "OnCollisionEnter", call, inWorld);
        };
        if (!inWorld()) continue;
        tell(*r.a.get(), *r.b.get(), true);
        if (!inWorld()) continue;
        tell(*r.b.get(), *r.a.get(), false);
    }
}

void PhysicsWorld::DispatchJointBreaks(const std::vector<JointBreak>& breaks) {
    for (const JointBreak& b : breaks) {
        Joint* joint = b.joint.get();
        if (!joint || !joint->state_) continue;  // destroyed or switched off by an earlier callback
        Ref<GameObject> object(&joint->gameObject());
        DestroyImmediate(joint);
        if (GameObject* go = object.get())
            Deliver(
                *go, "OnJointBreak", [&b](Component& c) { c.OnJointBreak(b.force); }, [] { return true; });
    }
}

// ---- queries -----------------------------------------------------------------------------------

namespace {

class RayCollector : public btCollisionWorld::RayResultCallback {
public:
    RayCollector(const PhysicsWorld& world, bool hitTriggers, bool all)
        : world_(world), hitTriggers_(hitTriggers), all_(all) {
        m_collisionFilterGroup = kAllGroups;
        m_collisionFilterMask = kAllGroups;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!RayResultCallback::needsCollision(proxy)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return hitTriggers_ || !(object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // For a compound shape Bullet passes the child's index as the triangle index.
        int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* collider = world_.ColliderOf(result.m_collisionObject, child);
        if (!collider) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                              : result.m_collisionObject->getWorldTransform().getBasis() *
                                                    result.m_hitNormalLocal;
        if (normal.length2() > 0) normal.normalize();
        Hit hit{result.m_collisionObject, collider, result.m_hitFraction, normal};
        m_collisionObject = result.m_collisionObject;
        if (all_) {
            hits.push_back(hit);
            return m_closestHitFraction;
        }
        if (hits.empty()) {
            hits.push_back(hit);
        } else if (hit.fraction < hits.front().fraction) {
            hits.front() = hit;
        }
        m_closestHitFraction = hits.front().fraction;
        return m_closestHitFraction;
    }

    struct Hit {
        const btCollisionObject* object;
        Collider* collider;
        btScalar fraction;
        btVector3 normal;
    };
    std::vector<Hit> hits;

private:
    const PhysicsWorld& world_;
    bool hitTriggers_;
    bool all_;
};

}  // namespace

std::vector<PhysicsWorld::RayHit> PhysicsWorld::RayTest(const btVector3& origin, const btVector3& direction,
                                                        float maxDistance, bool hitTriggers, bool all) {
    Flush();
    if (empty() || !(maxDistance > 0.0f)) return {};
    // The ray ends where it leaves the world's bounds: an endless ray would lose all precision.
    btVector3 low, high;
    broadphase_->getBroadphaseAabb(low, high);
    btScalar exit = SIMD_INFINITY;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(direction[axis]) < 1e-12f) {
            if (origin[axis] < low[axis] || origin[axis] > high[axis]) return {};
            continue;
        }
        btScalar t1 = (low[axis] - origin[axis]) / direction[axis];
        btScalar t2 = (high[axis] - origin[axis]) / direction[axis];
        exit = std::min(exit, std::max(t1, t2));
    }
    if (exit < 0) return {};
    const float reach = std::min(maxDistance, static_cast<float>(exit) + 1.0f);
    const btVector3 end = origin + direction * reach;
    RayCollector collector(*this, hitTriggers, all);
    world_->rayTest(origin, end, collector);

    std::vector<RayHit> hits;
    hits.reserve(collector.hits.size());
    for (const auto& h : collector.hits) {
        float distance = h.fraction * reach;
        if (distance > maxDistance) continue;
        hits.push_back(RayHit{h.object, h.collider, origin + direction * distance, h.normal, distance});
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
    if (!all && hits.size() > 1) hits.resize(1);
    return hits;
}

}  // namespace engine::physics
