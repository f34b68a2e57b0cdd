#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine::vehicle {

// A knock on collision contact: the harder the hit, the louder, from minImpactSpeed up to full
// volume at fullVolumeSpeed. A run of contacts within `interval` (unscaled) sounds once.
class ImpactSound final : public Component {
    ENGINE_COMPONENT(ImpactSound, Component)
public:
    Ref<AudioSource> source;  // created on this object when it starts, if not given
    AudioClipRef clip;
    AudioMixerGroupRef output;
    float minImpactSpeed = 2.0f;    // m/s of relative velocity
    float fullVolumeSpeed = 15.0f;  // m/s
    float interval = 0.25f;         // s

    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    double lastImpact_ = -1e9;  // s of unscaled time
};

}  // namespace engine::vehicle
