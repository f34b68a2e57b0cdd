/*
 * Places one object on the line between this object and a target, once per call.
 */
#include "level/Checking.h"

#include "platform/core/Time.h"

namespace zunk {

ENGINE_REFLECT(Checking) {
    ENGINE_FIELD(cube);
    ENGINE_FIELD(pos1);
    ENGINE_FIELD(pos2);
    ENGINE_METHOD(Now);
}

void Checking::Now() {
    engine::GameObject* moved = cube.get();
    const engine::Transform* toward = pos1.get();
    if (!moved || !toward) return;
    // A 0.02 s frame gives t = 0.04, which is 4% of the way from this object to pos1.
    const float t = 2.0f * engine::Time::deltaTime();
    moved->transform().SetPosition(glm::mix(transform().position(), toward->position(), t));
}

}  // namespace zunk
