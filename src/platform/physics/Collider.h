#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/services/Math.h"

class btCollisionShape;

namespace engine {

class Rigidbody;
namespace physics {
class PhysicsWorld;
struct ColliderState;
}  // namespace physics

// A shape in the physics world. Colliders on an object with a Rigidbody, or below one, are part
// of that body; the others are static and follow their object when code moves it. A trigger
// reports what enters it and stops nothing.
class Collider : public Component {
    ENGINE_COMPONENT(Collider, Component)
public:
    Collider();
    ~Collider() override;

    const Vector3& center() const { return center_; }  // m, local space of the collider's object
    void SetCenter(const Vector3& center);
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool isTrigger);

    // The body this collider belongs to, or null for a static collider.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // The shape at the given world scale of the object, centred on the origin.
    virtual std::unique_ptr<btCollisionShape> CreateShape(const Vector3& lossyScale) const = 0;
    // The size parameters, compared between steps to notice changes from code.
    virtual Vector3 ShapeParameters() const = 0;
    // Every setter of a setting the shape or its placement is made from calls this after a change,
    // so the physics step compares settings only when one of them was written.
    void SettingChanged();

private:
    friend class physics::PhysicsWorld;

    std::unique_ptr<physics::ColliderState> state_;  // present while the collider is in the world
    Vector3 center_{0.0f};
    bool isTrigger_ = false;
};

}  // namespace engine
