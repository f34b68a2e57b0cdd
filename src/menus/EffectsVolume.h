#pragma once
#include "platform/audio/AudioMixer.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Slider.h"

namespace zunk {

// The volume of the sound effects: the slider's position is kept under "EffectsVolume" and set as the
// mixer's "EffectsVolume". Without a slider the stored volume is still applied when it starts.
class EffectsVolume : public engine::Component {
    ENGINE_COMPONENT(EffectsVolume, engine::Component)
public:
    engine::Ref<engine::Slider> Slide;
    engine::AudioMixerRef Mixer;

    void Start() override;
    void SetValue();
    void ResetToDefault();
};

}  // namespace zunk
