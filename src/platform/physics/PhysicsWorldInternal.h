#pragma once
// What the physics world's own sources share: collision groups, what a Bullet object's user
// pointer is, poses between the scene and Bullet, the step's reports and the callback delivery.
// Nothing outside this folder includes it; PhysicsWorld.h is the public surface.
#include <functional>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/core/GameObject.h"
#include "platform/core/GuardedCall.h"
#include "platform/core/Ref.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine::physics {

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

// A pair of colliders by id, the smaller first.
using PairKey = std::pair<unsigned long long, unsigned long long>;

struct PairKeyHash {
    std::size_t operator()(const PairKey& key) const {
        return std::hash<unsigned long long>()(key.first * 0x9E3779B97F4A7C15ull ^ key.second);
    }
};

inline btTransform Offset(const Vector3& v) {
    btTransform t;
    t.setIdentity();
    t.setOrigin(ToBullet(v));
    return t;
}

inline bool IsFinite(const Transform& t) {
    return physics::IsFinite(t.position()) && physics::IsFinite(t.rotation()) &&
           physics::IsFinite(t.lossyScale());
}

inline btTransform ObjectPose(const Transform& t) {
    return btTransform(ToBullet(t.rotation()), ToBullet(t.position()));
}

// A body's Bullet frame: its object's pose moved to the centre of mass.
inline btTransform BodyFrame(const Transform& t, const Vector3& centerOfMass) {
    return ObjectPose(t) * Offset(centerOfMass);
}

inline btTransform ColliderPose(const Collider& c) {
    const Transform& t = c.transform();
    return btTransform(ToBullet(t.rotation()), ToBullet(t.TransformPoint(c.center())));
}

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
    float force;  // N, or N·m for a joint that broke by its twist
};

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
        GuardedCall(*c, what, [&] { call(*c); });
    }
}

}  // namespace engine::physics
