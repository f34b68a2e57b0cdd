/*
 * Turns an object a little each frame in proportion to the frame time, so the rate does not depend
 * on the frame rate: weight 1 at speed 50 over 0.02 s is 1 degree.
 */
#include "garage/TyreSpin.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace zunk {

void SpinAbout(engine::Transform& transform, engine::Vector3 axes, float degreesPerSecond, float seconds) {
    const engine::Vector3 turn = axes * degreesPerSecond * seconds;
    if (turn != engine::Vector3(0.0f)) transform.Rotate(turn);
}

void TyreSpin::Start() {
    // Zero seconds makes a zero turn, which SpinAbout skips.
    SpinAbout(transform(), engine::Vector3(x, y, z), speed, 0.0f);
}

void TyreSpin::Update() {
    SpinAbout(transform(), engine::Vector3(x, y, z), speed, engine::Time::deltaTime());
}

ENGINE_REFLECT(TyreSpin) {
    ENGINE_FIELD(speed);
    ENGINE_FIELD(angle);
    ENGINE_FIELD(x);
    ENGINE_FIELD(y);
    ENGINE_FIELD(z);
}

}  // namespace zunk
