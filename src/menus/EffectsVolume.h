#pragma once
#include "menus/MixerVolume.h"

namespace zunk {

// The sound effects' volume: kept under "EffectsVolume", set as the mixer's "EffectsVolume".
class EffectsVolume final : public MixerVolume {
    ENGINE_COMPONENT(EffectsVolume, MixerVolume)
public:
    EffectsVolume() : MixerVolume("EffectsVolume", "EffectsVolume") {}
};

}  // namespace zunk
