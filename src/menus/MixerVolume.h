#pragma once
#include "platform/audio/AudioMixer.h"
#include "platform/core/Ref.h"
#include "platform/ui/Slider.h"

namespace zunk {

// What the music and the effects volume components share: a slider position kept under a key
// and handed, unchanged, to an exposed mixer parameter (so the slider's range is in its unit).
struct MixerVolume {
    const char* key;
    const char* parameter;

    // The stored position onto the slider (when there is one), then Apply.
    void Start(const engine::Ref<engine::Slider>& slide, const engine::AudioMixerRef& mixer) const;
    // Stores the slider's position (when there is one) and sets the parameter to what is stored.
    void Apply(const engine::Ref<engine::Slider>& slide, const engine::AudioMixerRef& mixer) const;
    void ResetToDefault(const engine::Ref<engine::Slider>& slide, const engine::AudioMixerRef& mixer) const;
};

}  // namespace zunk
