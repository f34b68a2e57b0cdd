#pragma once
#include <array>

#include "platform/render/RenderMath.h"

namespace engine {

// The six planes of a view volume, facing inwards, taken from a view-projection matrix.
class Frustum {
public:
    explicit Frustum(const Matrix4& viewProjection);
    // False only when the box is wholly outside one plane (a box near a corner may pass).
    bool Intersects(const Bounds& box) const;

private:
    std::array<glm::vec4, 6> planes_;
};

}  // namespace engine
