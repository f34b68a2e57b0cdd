#pragma once
#include "platform/audio/AudioMixer.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Slider.h"

namespace zunk {

// The volume of the background music: the slider's position is kept under "BackgroundMusicVolume" and set as
// the mixer's "MusicVolume". Without a slider the stored volume is still applied when it starts.
class BackgroundMusicVolume : public engine::Component {
    ENGINE_COMPONENT(BackgroundMusicVolume, engine::Component)
public:
    engine::Ref<engine::Slider> Slide;
    engine::AudioMixerRef Mixer;

    void Start() override;
    void SetValue();
    void ResetToDefault();
};

}  // namespace zunk
