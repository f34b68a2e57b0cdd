#pragma once
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/services/Math.h"

namespace engine {

class Collider;
class Rigidbody;

// One point where two colliders touch. The normal points from the other collider towards this
// one; a negative separation is a penetration depth.
struct ContactPoint {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float separation = 0.0f;  // m
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

// What OnCollisionEnter receives: the collider that was hit and the contact, seen from the
// receiving object.
struct Collision {
    Ref<Collider> collider;      // the other collider
    Ref<Rigidbody> rigidbody;    // its body; null for a static collider
    Ref<GameObject> gameObject;  // the other collider's object
    Ref<Transform> transform;    // and its transform
    // Velocity (m/s) of the other collider relative to this one at the contact, just before it.
    Vector3 relativeVelocity{0.0f};
    // Total impulse (N·s) the contact applied to this object during the step.
    Vector3 impulse{0.0f};
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace engine
