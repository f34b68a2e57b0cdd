#include "presentation/ScaleUpDown.h"

#include <cmath>

#include "platform/core/Time.h"

namespace zunk {
namespace {

// Rises from 0 to length and falls back, over and over.
float PingPong(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    const float cycle = std::fmod(std::abs(t), 2.0f * length);
    return length - std::abs(cycle - length);
}

}  // namespace

void ScaleUpDown::Update() {
    scalingTime = engine::Time::time() * scalingSpeed;
    transform().SetLocalScale(engine::Vector3(targetScale + PingPong(scalingTime, length)));
}

ENGINE_REFLECT(ScaleUpDown) {
    ENGINE_FIELD(scalingTime);
    ENGINE_FIELD(length);
    ENGINE_FIELD(scalingSpeed);
    ENGINE_FIELD(targetScale);
}

}  // namespace zunk
