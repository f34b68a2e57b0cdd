#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine::vehicle {

class CarController;

// The engine's running note: the car controller on the same object sets the pitch and volume
// of a looping source every frame, rising from idle to full at pitchTopSpeed. The loop is
// silent while the engine is off or the car is inactive.
class EngineSound final : public Component {
    ENGINE_COMPONENT(EngineSound, Component)
public:
    Ref<AudioSource> source;       // created on this object when it starts, if not given
    AudioClipRef clip;             // the loop, recorded at idle
    AudioMixerGroupRef output;     // the mixer group it plays through
    float idlePitch = 0.8f;        // at standstill
    float topPitch = 2.2f;         // at pitchTopSpeed and above
    float pitchTopSpeed = 160.0f;  // km/h
    float idleVolume = 0.35f;
    float topVolume = 0.8f;

    void Start() override;
    void Update() override;
    // The pitch at a speed in km/h (either direction).
    float PitchAt(float speedKmh) const;

private:
    Ref<CarController> car_;  // the first car controller on the object, until it is destroyed
};

}  // namespace engine::vehicle
