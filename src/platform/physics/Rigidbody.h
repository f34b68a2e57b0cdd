#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/services/Math.h"

namespace engine {

namespace physics {
class PhysicsWorld;
struct BodyState;
}  // namespace physics

ENGINE_ENUM(ForceMode, int, Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5)

// Axes a body may not move along or turn about (world axes); combine with |.
ENGINE_ENUM(RigidbodyConstraints, int, None = 0, FreezePositionX = 2, FreezePositionY = 4,
            FreezePositionZ = 8, FreezeRotationX = 16, FreezeRotationY = 32, FreezeRotationZ = 64,
            FreezePosition = 14, FreezeRotation = 112, FreezeAll = 126)

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// A simulated body. The colliders on its object and on child objects without a body of their
// own make up its shape. Dynamic bodies move the transform after every physics step; kinematic
// bodies, and dynamic bodies whose transform was set from code, take the transform before it.
class Rigidbody final : public Component {
    ENGINE_COMPONENT(Rigidbody, Component)
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1.0f;  // kg
    // Damping per second (1/s), as in the common engines.
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    // m in the object's local space (unscaled), from the object's origin.
    Vector3 centerOfMass{0.0f};
    // Mass-normalised kinetic energy (J/kg, m²/s²) below which the body may fall asleep; 0 keeps
    // it awake.
    float sleepThreshold = 0.005f;

    Vector3 velocity() const;  // m/s
    void SetVelocity(const Vector3& velocity);
    // Radians per second about the world axes.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& velocity);
    // The body's simulated pose (its object's origin), which the transform shows after a step.
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 worldCenterOfMass() const;
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    // Forces and torques act during the next physics step; world axes unless "Relative".
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // A kinematic body moves there during the next step (pushing what is in its way); a dynamic
    // body is placed there.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class physics::PhysicsWorld;
    bool Accepts(const Vector3& value, const char* what) const;
    float SimulatedMass() const;

    std::unique_ptr<physics::BodyState> state_;  // present while the body is in the world
    // Set while the body is out of the world; it starts with them when it enters.
    Vector3 offlineVelocity_{0.0f};
    Vector3 offlineAngularVelocity_{0.0f};
};

}  // namespace engine
