#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

namespace zunk {

// The scene's looping background track, started 0.1 s (scaled) after the component starts.
class BusSoundController : public engine::Component {
    ENGINE_COMPONENT(BusSoundController, engine::Component)
public:
    engine::Ref<engine::AudioSource> BgSource;
    engine::AudioClipRef BgSourceClip;
    // The mixer group the track plays through (the music); none: straight to the listener.
    engine::AudioMixerGroupRef Mixer;

    void Start() override { InitSounds(); }
    void InitSounds();
    void PlayBgSounds();
};

}  // namespace zunk
