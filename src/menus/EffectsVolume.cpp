#include "menus/EffectsVolume.h"

#include "menus/MixerVolume.h"

namespace zunk {
namespace {

constexpr MixerVolume kVolume{"EffectsVolume", "EffectsVolume"};

}  // namespace

ENGINE_REFLECT(EffectsVolume) {
    ENGINE_FIELD(Slide);
    ENGINE_FIELD(Mixer);
    ENGINE_METHOD(SetValue);
    ENGINE_METHOD(ResetToDefault);
}

void EffectsVolume::Start() {
    kVolume.Start(Slide, Mixer);
}

void EffectsVolume::SetValue() {
    kVolume.Apply(Slide, Mixer);
}

void EffectsVolume::ResetToDefault() {
    kVolume.ResetToDefault(Slide, Mixer);
}

}  // namespace zunk
