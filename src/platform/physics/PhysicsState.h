#pragma once
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/Rigidbody.h"
#include "platform/physics/TransformWatch.h"

namespace engine {
class Collider;
}

// What the physics world keeps on each of its components while they are in the world.
namespace engine::physics {

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// A body's settings fields as they were last applied, bit for bit. Code and field tables write
// them directly, so the step compares them; while they match, nothing needs a look.
struct BodySettings {
    float mass = 0.0f;
    float drag = 0.0f;
    float angularDrag = 0.0f;
    float sleepThreshold = 0.0f;
    Vector3 centerOfMass{0.0f};
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    bool useGravity = false;
    bool isKinematic = false;

    static BodySettings Of(const Rigidbody& rb) {
        return BodySettings{rb.mass,         rb.drag,        rb.angularDrag, rb.sleepThreshold,
                            rb.centerOfMass, rb.constraints, rb.useGravity,  rb.isKinematic};
    }
    bool Same(const Rigidbody& rb) const {
        return SameBits(mass, rb.mass) && SameBits(drag, rb.drag) && SameBits(angularDrag, rb.angularDrag) &&
               SameBits(sleepThreshold, rb.sleepThreshold) && SameBits(centerOfMass, rb.centerOfMass) &&
               constraints == rb.constraints && useGravity == rb.useGravity && isKinematic == rb.isKinematic;
    }
};

struct BodyState {
    // The body's colliders; its Bullet shape, unless it carries a lone collider's shape directly.
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<Collider*> parts;  // child index of the compound → collider; null once it left
    bool inWorld = false;
    bool rebuild = true;
    bool configured = false;

    // The settings the Bullet body carries.
    float mass = 0.0f;
    bool kinematic = false;
    Vector3 centerOfMass{0.0f};
    float drag = -1.0f;
    float angularDrag = -1.0f;
    bool useGravity = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    float sleepThreshold = -1.0f;
    int frameVersion = 0;  // changes when the body's own frame (its centre of mass) moves
    BodySettings applied;  // the fields the settings above were taken from

    TransformWatch watch;
    bool moved = false;      // the transform was changed from code since the last step
    bool writeBack = false;  // a kinematic body moved by MovePosition/MoveRotation
    // Another body sits above it: that body's write-back moves this one's transform.
    bool belowBody = false;

    // Asked for since the last step.
    btVector3 force{0, 0, 0};
    btVector3 torque{0, 0, 0};
    btVector3 impulse{0, 0, 0};
    btVector3 angularImpulse{0, 0, 0};
    btVector3 angularAcceleration{0, 0, 0};
    btVector3 angularVelocityChange{0, 0, 0};
    bool pushed = false;
    std::optional<Vector3> movePosition;
    std::optional<Quaternion> moveRotation;

    // Just before the step, for the relative velocity of new contacts.
    btVector3 linearBefore{0, 0, 0};
    btVector3 angularBefore{0, 0, 0};
    btVector3 centerBefore{0, 0, 0};
    bool activeBefore = false;
    bool warnedMass = false;
    bool warnedPose = false;

    // The body's rotation as a quaternion, kept with the basis it came from: most frames take no
    // step and ask for the same rotation again.
    float rotationBasis[9] = {};
    Quaternion rotation{0.0f, 0.0f, 0.0f, 0.0f};
    bool rotationKnown = false;
};

// Every step reads the front of each collider's state: it starts a cache line of its own.
struct alignas(64) ColliderState {
    Rigidbody* owner = nullptr;  // the body it is part of, or the body a trigger rides on
    bool placed = false;
    bool isTrigger = false;
    // What the shape was built from.
    Vector3 center{0.0f};
    Vector3 parameters{0.0f};
    TransformWatch watch;  // up to the owner for a part, up to the root otherwise
    Vector3 scale{1.0f};

    unsigned long long id = 0;  // new on every entry, so re-entering is a new contact
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // a static collider, or a trigger
    int part = -1;                              // child index in the owner's compound shape
};

struct JointState {
    std::unique_ptr<btTypedConstraint> constraint;
    btJointFeedback feedback;
    btVector3 anchorInOwn{0, 0, 0};  // the anchor in the own body's frame
    Rigidbody* own = nullptr;
    Rigidbody* connected = nullptr;  // null: the world
    Ref<Rigidbody> ownLookup;        // the joint object's body as last found, so a step need not search
    int ownVersion = 0;
    int connectedVersion = 0;
    Vector3 anchor{0.0f};
    Vector3 axis{0.0f};
    bool enableCollision = false;
    float breakForce = 0.0f;
    bool broken = false;
    bool warnedNoBody = false;
    bool warnedSelf = false;
    bool warnedBreak = false;

    // Bullet's feedback torque is about the own body's centre of mass, so it carries the moment of
    // the joint's force; the joint's own twist is what is left about the anchor.
    btVector3 TorqueAtAnchor() const {
        if (!constraint) return btVector3(0, 0, 0);
        const btVector3 lever = constraint->getRigidBodyA().getWorldTransform().getBasis() * anchorInOwn;
        return feedback.m_appliedTorqueBodyA - lever.cross(feedback.m_appliedForceBodyA);
    }
};

}  // namespace engine::physics
