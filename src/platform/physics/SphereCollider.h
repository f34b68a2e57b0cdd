#pragma once
#include "platform/physics/Collider.h"

namespace engine {

// A sphere around `center`; the radius grows with the largest axis of the object's scale.
class SphereCollider final : public Collider {
    ENGINE_COMPONENT(SphereCollider, Collider)
public:
    float radius = 0.5f;  // m

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& lossyScale) const override;
    Vector3 ShapeParameters() const override { return Vector3(radius, 0.0f, 0.0f); }
};

}  // namespace engine
