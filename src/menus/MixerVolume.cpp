#include "menus/MixerVolume.h"

#include "platform/prefs/PlayerPrefs.h"

namespace zunk {

void MixerVolume::Start(const engine::Ref<engine::Slider>& slide, const engine::AudioMixerRef& mixer) const {
    const float stored = engine::PlayerPrefs::GetFloat(key, 0.0f);
    if (engine::Slider* slider = slide.get()) slider->value = stored;
    Apply(slide, mixer);
}

void MixerVolume::Apply(const engine::Ref<engine::Slider>& slide, const engine::AudioMixerRef& mixer) const {
    if (engine::Slider* slider = slide.get()) engine::PlayerPrefs::SetFloat(key, slider->value);
    if (mixer) mixer->SetFloat(parameter, engine::PlayerPrefs::GetFloat(key, 0.0f));
}

void MixerVolume::ResetToDefault(const engine::Ref<engine::Slider>& slide,
                                 const engine::AudioMixerRef& mixer) const {
    if (engine::Slider* slider = slide.get()) slider->value = 0.0f;
    Apply(slide, mixer);
}

}  // namespace zunk
