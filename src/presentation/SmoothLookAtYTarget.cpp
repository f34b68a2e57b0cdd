/*
 * Turns part of the way toward the full look rotation, then keeps only the heading and puts back
 * the old x and z angles.
 */
#include "presentation/SmoothLookAtYTarget.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace zunk {

void SmoothLookAtYTarget::Update() {
    const engine::Transform* aim = target.get();
    if (!aim) return;
    const engine::Vector3 kept = transform().eulerAngles();
    const engine::Quaternion look = engine::LookRotation(aim->position() - transform().position());
    // Speed 2 in a frame of 0.6 s gives 1.2, cut to 1 so the turn cannot overshoot.
    const float t = std::clamp(speed * engine::Time::deltaTime(), 0.0f, 1.0f);
    transform().SetRotation(glm::slerp(transform().rotation(), look, t));
    const float heading = transform().eulerAngles().y;
    transform().SetEulerAngles(engine::Vector3(kept.x, heading, kept.z));
}

ENGINE_REFLECT(SmoothLookAtYTarget) {
    ENGINE_FIELD(target);
    ENGINE_FIELD(speed);
}

}  // namespace zunk
