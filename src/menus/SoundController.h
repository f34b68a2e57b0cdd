#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

namespace zunk {

// The scene's one-shot sounds: each clip that is set gets its own source when the component
// starts, and other components play those sources (ButtonAudioSource is the button click).
class SoundController : public engine::Component {
    ENGINE_COMPONENT(SoundController, engine::Component)
public:
    engine::Ref<engine::AudioSource> ButtonAudioSource;
    engine::AudioClipRef ButtonAudioClip;
    engine::Ref<engine::AudioSource> CollectibleAudioSource;
    engine::AudioClipRef CollectibleAudioClip;
    engine::Ref<engine::AudioSource> CoinAudioSource;
    engine::AudioClipRef CoinAudioClip;
    // The mixer group the sources play through (the effects); none: straight to the listener.
    engine::AudioMixerGroupRef Mixer;

    void Start() override;
};

// Plays one of a SoundController's sources when both are there.
void PlaySound(const engine::Ref<SoundController>& sound,
               engine::Ref<engine::AudioSource> SoundController::*which);

}  // namespace zunk
