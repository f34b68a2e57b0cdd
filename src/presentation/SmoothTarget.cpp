/*
 * Steps along the straight line to the target each frame and stays put while there is none.
 */
#include "presentation/SmoothTarget.h"

#include "platform/core/Time.h"

namespace zunk {

void SmoothTarget::Update() {
    const engine::Transform* aim = target.get();
    if (!aim) return;
    const engine::Vector3 here = transform().position();
    const engine::Vector3 way = aim->position() - here;
    const float distance = glm::length(way);
    const float step = speed * engine::Time::deltaTime();
    // With 0.3 m left and a step of 0.5 m it lands exactly; the zero test keeps the division below
    // valid even for a negative step.
    if (distance <= step || distance == 0.0f)
        transform().SetPosition(aim->position());
    else
        transform().SetPosition(here + way / distance * step);
}

ENGINE_REFLECT(SmoothTarget) {
    ENGINE_FIELD(target);
    ENGINE_FIELD(speed);
}

}  // namespace zunk
