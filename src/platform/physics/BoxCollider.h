#pragma once
#include "platform/physics/Collider.h"

namespace engine {

// A box of `size` (local space, scaled by the object's scale) around `center`.
class BoxCollider final : public Collider {
    ENGINE_COMPONENT(BoxCollider, Collider)
public:
    Vector3 size{1.0f};  // m

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& lossyScale) const override;
    Vector3 ShapeParameters() const override { return size; }
};

}  // namespace engine
