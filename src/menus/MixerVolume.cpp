/*
 * Values travel one way, from slider to preference to mixer, so the mixer is given the stored
 * value with or without a slider.
 */
#include "menus/MixerVolume.h"

#include "platform/prefs/PlayerPrefs.h"

namespace zunk {

ENGINE_REFLECT(MixerVolume) {
    ENGINE_FIELD(Slide);
    ENGINE_FIELD(Mixer);
    ENGINE_METHOD(SetValue);
    ENGINE_METHOD(ResetToDefault);
}

void MixerVolume::Start() {
    const float stored = engine::PlayerPrefs::GetFloat(key_, 0.0f);
    // The slider is set before SetValue runs, which would otherwise store the slider's own
    // starting position over the saved volume.
    if (engine::Slider* slider = Slide.get()) slider->value = stored;
    SetValue();
}

void MixerVolume::SetValue() {
    if (engine::Slider* slider = Slide.get()) engine::PlayerPrefs::SetFloat(key_, slider->value);
    if (Mixer) Mixer->SetFloat(parameter_, engine::PlayerPrefs::GetFloat(key_, 0.0f));
}

void MixerVolume::ResetToDefault() {
    // Without a slider this changes nothing, and SetValue applies the stored volume again.
    if (engine::Slider* slider = Slide.get()) slider->value = 0.0f;
    SetValue();
}

}  // namespace zunk
