#pragma once
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Transform.h"
#include "platform/render/Mesh.h"

namespace engine {

using Matrix4 = glm::mat4;

// The transform's local space to world space, parents included (non-uniform scales too).
Matrix4 LocalToWorldMatrix(const Transform& transform);

// World to a camera's eye space. The scene's convention is +z forward, +y up; eye space is
// OpenGL's, looking down -z, so the view flips z.
Matrix4 ViewMatrix(const Vector3& eyePosition, const Quaternion& eyeRotation);

// The box that holds `local` once it is carried by `matrix`.
Bounds TransformBounds(const Bounds& local, const Matrix4& matrix);

}  // namespace engine
