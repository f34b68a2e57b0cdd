/*
 * Turns the object each frame by Speed times the frame time about the enabled axes, x first, then
 * y, then z.
 */
#include "presentation/RotateLoop.h"

#include "platform/core/Time.h"

namespace zunk {
namespace {

// Multiplying the turn from the left makes axis a world axis; normalizing keeps rounding errors
// from building up.
void RotateInWorld(engine::Transform& t, const engine::Vector3& axis, float degrees) {
    t.SetRotation(glm::normalize(glm::angleAxis(glm::radians(degrees), axis) * t.rotation()));
}

}  // namespace

void RotateLoop::Update() {
    const float degrees = Speed * engine::Time::deltaTime();
    if (RotateX) transform().Rotate(engine::Vector3(degrees, 0.0f, 0.0f));
    if (RotateY) RotateInWorld(transform(), engine::Vector3(0.0f, 1.0f, 0.0f), degrees);
    if (RotateZ) RotateInWorld(transform(), engine::Vector3(0.0f, 0.0f, 1.0f), degrees);
}

ENGINE_REFLECT(RotateLoop) {
    ENGINE_FIELD(Speed);
    ENGINE_FIELD(RotateX);
    ENGINE_FIELD(RotateY);
    ENGINE_FIELD(RotateZ);
}

}  // namespace zunk
