#include "menus/BackgroundMusicVolume.h"

#include "menus/MixerVolume.h"

namespace zunk {
namespace {

constexpr MixerVolume kVolume{"BackgroundMusicVolume", "MusicVolume"};

}  // namespace

ENGINE_REFLECT(BackgroundMusicVolume) {
    ENGINE_FIELD(Slide);
    ENGINE_FIELD(Mixer);
    ENGINE_METHOD(SetValue);
    ENGINE_METHOD(ResetToDefault);
}

void BackgroundMusicVolume::Start() {
    kVolume.Start(Slide, Mixer);
}

void BackgroundMusicVolume::SetValue() {
    kVolume.Apply(Slide, Mixer);
}

void BackgroundMusicVolume::ResetToDefault() {
    kVolume.ResetToDefault(Slide, Mixer);
}

}  // namespace zunk
