#pragma once
#include "platform/audio/AudioMixer.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Slider.h"

namespace zunk {

// What the music and the effects volumes share: a slider position kept under a key and handed,
// unchanged, to an exposed mixer parameter, so the slider's range is in that parameter's unit
// (decibels, -80..0). Without a slider the stored volume is still applied when it starts.
class MixerVolume : public engine::Component {
    ENGINE_COMPONENT(MixerVolume, engine::Component)
public:
    engine::Ref<engine::Slider> Slide;  // optional
    engine::AudioMixerRef Mixer;

    void Start() override;
    // Stores the slider's position (when there is one) and sets the parameter to what is stored.
    void SetValue();
    void ResetToDefault();

protected:
    MixerVolume(const char* key, const char* parameter) : key_(key), parameter_(parameter) {}

private:
    const char* key_;
    const char* parameter_;
};

}  // namespace zunk
