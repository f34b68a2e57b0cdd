#pragma once
#include "platform/physics/Collider.h"

namespace engine {

// A box of `size` (local space, scaled by the object's scale) around `center`.
class BoxCollider final : public Collider {
    ENGINE_COMPONENT(BoxCollider, Collider)
public:
    const Vector3& size() const { return size_; }  // m
    void SetSize(const Vector3& size);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& lossyScale) const override;
    Vector3 ShapeParameters() const override { return size_; }

private:
    Vector3 size_{1.0f};
};

}  // namespace engine
