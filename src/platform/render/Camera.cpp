/*
 * Builds view and projection matrices from a camera's transform and lens fields, and picks the
 * drawing camera by a fresh scan of the runtime's objects on each call.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/core/Runtime.h"

namespace engine {

Matrix4 Camera::View() const {
    return ViewMatrix(transform().position(), transform().rotation());
}

Matrix4 Camera::Projection(float aspect) const {
    const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    const float nearM = std::max(nearClipPlane, 1e-3f);
    // The projection divides by far minus near, so far stays beyond near: near 0.3 with far 0.1
    // gives 0.3003.
    const float farM = std::max(farClipPlane, nearM * 1.001f);
    // Aspect is a divisor too; zero, negative or NaN becomes 1.
    return glm::perspective(glm::radians(fov), aspect > 0.0f ? aspect : 1.0f, nearM, farM);
}

Camera* Camera::Drawing(const Runtime& runtime) {
    Camera* best = nullptr;
    runtime.ForEachObject([&best](GameObject& go) {
        if (!go.activeInHierarchy()) return;
        // Strict comparison: on equal depths the camera visited first stays.
        for (Camera* camera : go.GetComponents<Camera>())
            if (camera->isActiveAndEnabled() && (!best || camera->depth > best->depth)) best = camera;
    });
    return best;
}

ENGINE_REFLECT(Camera) {
    ENGINE_FIELD(fieldOfView);
    ENGINE_FIELD(nearClipPlane);
    ENGINE_FIELD(farClipPlane);
    ENGINE_FIELD(backgroundColor);
    ENGINE_FIELD(drawSky);
    ENGINE_FIELD(depth);
    ENGINE_FIELD(rectPosition);
    ENGINE_FIELD(rectSize);
}

}  // namespace engine
