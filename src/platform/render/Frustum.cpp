/*
 * Turns a view-projection matrix into six planes and rejects boxes lying wholly behind one of
 * them.
 */
#include "platform/render/Frustum.h"

namespace engine {

Frustum::Frustum(const Matrix4& m) {
    const glm::mat4 t = glm::transpose(m);  // rows of m
    // Clip space keeps -w <= x <= w, so row 3 plus row 0 is the plane where x + w reaches zero.
    planes_ = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (glm::vec4& p : planes_) p /= glm::length(glm::vec3(p));
}

bool Frustum::Intersects(const Bounds& box) const {
    for (const glm::vec4& p : planes_) {
        // The corner furthest along the plane's normal.
        const Vector3 far(p.x >= 0 ? box.max.x : box.min.x, p.y >= 0 ? box.max.y : box.min.y,
                          p.z >= 0 ? box.max.z : box.min.z);
        if (glm::dot(Vector3(p), far) + p.w < 0.0f) return false;
    }
    return true;
}

}  // namespace engine
