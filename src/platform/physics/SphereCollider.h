#pragma once
#include "platform/physics/Collider.h"

namespace engine {

// A sphere around `center`; the radius grows with the largest axis of the object's scale.
class SphereCollider final : public Collider {
    ENGINE_COMPONENT(SphereCollider, Collider)
public:
    float radius() const { return radius_; }  // m
    void SetRadius(float radius);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& lossyScale) const override;
    Vector3 ShapeParameters() const override { return Vector3(radius_, 0.0f, 0.0f); }

private:
    float radius_ = 0.5f;
};

}  // namespace engine
