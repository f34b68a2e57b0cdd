/*
 * Scales a knock's volume by impact speed and drops contacts that are too slow or too soon after
 * the last one that sounded.
 */
#include "platform/vehicle/ImpactSound.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collision.h"

namespace engine::vehicle {

ENGINE_REFLECT(ImpactSound) {
    ENGINE_FIELD(source);
    ENGINE_FIELD(clip);
    ENGINE_FIELD(output);
    ENGINE_FIELD(minImpactSpeed);
    ENGINE_FIELD(fullVolumeSpeed);
    ENGINE_FIELD(interval);
}

void ImpactSound::Start() {
    PrepareSource(source, gameObject(), clip, false, output);
}

void ImpactSound::OnCollisionEnter(const Collision& collision) {
    AudioSource* knock = source.get();
    if (!knock) return;
    const float speed = glm::length(collision.relativeVelocity);
    if (!std::isfinite(speed) || speed < minImpactSpeed) return;
    const double now = Time::unscaledTimeAsDouble();
    // Slow contacts have returned above, so they never start the interval; a harder hit inside it
    // is still dropped.
    if (now - lastImpact_ < interval) return;
    lastImpact_ = now;
    // The floor avoids dividing by zero when both speeds match; with the defaults, 8.5 m/s gives
    // 0.2 + 0.8 * 6.5 / 13 = 0.6.
    const float span = std::max(fullVolumeSpeed - minImpactSpeed, 1e-3f);
    knock->SetVolume(std::clamp(0.2f + 0.8f * (speed - minImpactSpeed) / span, 0.0f, 1.0f));
    knock->Play();
}

}  // namespace engine::vehicle
