/*
 * Start prepares the looping source, then each Update turns the car's speed into a 0..1 fraction
 * that blends both pitch and volume between their idle and top values. A missing car counts as a
 * stopped engine, and without a source Update does nothing.
 */
#include "platform/vehicle/EngineSound.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/vehicle/CarController.h"

namespace engine::vehicle {

ENGINE_REFLECT(EngineSound) {
    ENGINE_FIELD(source);
    ENGINE_FIELD(clip);
    ENGINE_FIELD(output);
    ENGINE_FIELD(idlePitch);
    ENGINE_FIELD(topPitch);
    ENGINE_FIELD(pitchTopSpeed);
    ENGINE_FIELD(idleVolume);
    ENGINE_FIELD(topVolume);
    ENGINE_METHOD(PitchAt);
}

namespace {

float SpeedFraction(float speedKmh, float topSpeed) {
    // The negated test also catches a NaN top speed; such input falls back to the idle end.
    if (!std::isfinite(speedKmh) || !(topSpeed > 0.0f)) return 0.0f;
    return std::clamp(std::abs(speedKmh) / topSpeed, 0.0f, 1.0f);
}

}  // namespace

void EngineSound::Start() {
    PrepareSource(source, gameObject(), clip, true, output);
}

float EngineSound::PitchAt(float speedKmh) const {
    // With the defaults, 80 km/h gives a fraction of 0.5, so the pitch is 0.8 + 1.4 * 0.5 = 1.5.
    return idlePitch + (topPitch - idlePitch) * SpeedFraction(speedKmh, pitchTopSpeed);
}

void EngineSound::Update() {
    AudioSource* loop = source.get();
    if (!loop) return;
    if (!car_) car_ = Ref<CarController>(GetComponent<CarController>());
    const CarController* car = car_.get();
    const bool running = car && car->engineRunning;
    if (!running) {
        if (loop->isPlaying()) loop->Stop();
        return;
    }
    const float speed = car->speed;
    loop->SetPitch(PitchAt(speed));
    const float volume = idleVolume + (topVolume - idleVolume) * SpeedFraction(speed, pitchTopSpeed);
    loop->SetVolume(volume);
    if (!loop->isPlaying()) loop->Play();
}

}  // namespace engine::vehicle
