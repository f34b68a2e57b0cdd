#pragma once
#include "menus/MixerVolume.h"

namespace zunk {

// The background music's volume: kept under "BackgroundMusicVolume", set as the mixer's "MusicVolume".
class BackgroundMusicVolume final : public MixerVolume {
    ENGINE_COMPONENT(BackgroundMusicVolume, MixerVolume)
public:
    BackgroundMusicVolume() : MixerVolume("BackgroundMusicVolume", "MusicVolume") {}
};

}  // namespace zunk
