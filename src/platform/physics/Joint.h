#pragma once
#include <limits>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/services/Math.h"

class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace engine {

class Rigidbody;
namespace physics {
class PhysicsWorld;
struct JointState;
}  // namespace physics

// Ties the Rigidbody on its own object to `connectedBody` (or to the world when that is null).
// The joint is set up where the bodies are when it is created. One that is pulled harder than
// breakForce (or twisted harder than breakTorque) breaks: it leaves the world, the component is
// destroyed, and every other component of its object is told through OnJointBreak.
class Joint : public Component {
    ENGINE_COMPONENT(Joint, Component)
public:
    static constexpr float kUnbreakable = std::numeric_limits<float>::infinity();

    Joint();
    ~Joint() override;

    Ref<Rigidbody> connectedBody;
    Vector3 anchor{0.0f};              // m, local space of the joint's object
    Vector3 axis{1.0f, 0.0f, 0.0f};    // local space of the joint's object
    float breakForce = kUnbreakable;   // N
    float breakTorque = kUnbreakable;  // N·m
    bool enableCollision = false;      // whether the two bodies still collide with each other

    // What the joint applied to its own body in the last step: the force (newtons) and the
    // twist about the anchor (newton metres).
    Vector3 currentForce() const;
    Vector3 currentTorque() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // Frames are in each body's own space (the centre of mass at the origin); the hinge axis is
    // their z axis. Both frames are the same place in the world when the joint is made.
    virtual std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& own, btRigidBody& connected,
                                                                const btTransform& frameInOwn,
                                                                const btTransform& frameInConnected) = 0;
    // Brings settings that may change from code onto the live constraint; before every step.
    virtual void UpdateConstraint(btTypedConstraint& /*constraint*/) {}
    btTypedConstraint* constraint() const;

private:
    friend class physics::PhysicsWorld;

    std::unique_ptr<physics::JointState> state_;  // present while the joint is enabled
};

}  // namespace engine
