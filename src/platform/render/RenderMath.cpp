/*
 * Turns scene transforms into matrices and carries boxes through them.
 */
#include "platform/render/RenderMath.h"

#include <cmath>

namespace engine {

// Scale applies first, then rotation, then translation; the recursion puts each ancestor's matrix
// to the left, up to the root.
Matrix4 LocalToWorldMatrix(const Transform& transform) {
    Matrix4 local = glm::translate(Matrix4(1.0f), transform.localPosition()) *
                    glm::mat4_cast(transform.localRotation()) *
                    glm::scale(Matrix4(1.0f), transform.localScale());
    const Transform* parent = transform.parent();
    return parent ? LocalToWorldMatrix(*parent) * local : local;
}

Matrix4 ViewMatrix(const Vector3& eyePosition, const Quaternion& eyeRotation) {
    const Matrix4 eye = glm::translate(Matrix4(1.0f), eyePosition) * glm::mat4_cast(eyeRotation);
    // The flip comes after the inverse, in eye space. It mirrors the image, so the winding on
    // screen is reversed.
    return glm::scale(Matrix4(1.0f), Vector3(1.0f, 1.0f, -1.0f)) * glm::inverse(eye);
}

Bounds TransformBounds(const Bounds& local, const Matrix4& matrix) {
    const Vector3 centre = Vector3(matrix * glm::vec4(local.center(), 1.0f));
    const Vector3 e = local.extents();
    Vector3 extent(0.0f);
    // Absolute values add up the worst case per axis: half size 0.5 turned 45 degrees about y
    // gives 0.354 + 0.354 = 0.707 in x.
    for (int axis = 0; axis < 3; ++axis)
        for (int col = 0; col < 3; ++col) extent[axis] += std::abs(matrix[col][axis]) * e[col];
    return {centre - extent, centre + extent};
}

}  // namespace engine
