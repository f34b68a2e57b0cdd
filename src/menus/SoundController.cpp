/*
 * Gives each clip that is set a source of its own at start, held silent until another component
 * triggers it through PlaySound.
 */
#include "menus/SoundController.h"

namespace zunk {

ENGINE_REFLECT(SoundController) {
    ENGINE_FIELD(ButtonAudioSource);
    ENGINE_FIELD(ButtonAudioClip);
    ENGINE_FIELD(CollectibleAudioSource);
    ENGINE_FIELD(CollectibleAudioClip);
    ENGINE_FIELD(CoinAudioSource);
    ENGINE_FIELD(CoinAudioClip);
    ENGINE_FIELD(Mixer);
}

void SoundController::Start() {
    // The entries are references, so a source prepared through the table lands in the component's
    // own field.
    const struct {
        engine::Ref<engine::AudioSource>& source;
        const engine::AudioClipRef& clip;
    } pairs[] = {{ButtonAudioSource, ButtonAudioClip},
                 {CollectibleAudioSource, CollectibleAudioClip},
                 {CoinAudioSource, CoinAudioClip}};
    for (const auto& pair : pairs) {
        // Without a clip the field keeps whatever source it already had.
        if (!pair.clip) continue;
        pair.source.reset();
        engine::AudioSource& source =
            engine::PrepareSource(pair.source, gameObject(), pair.clip, false, Mixer);
        source.rolloffMode = engine::AudioRolloffMode::Linear;
        source.Stop();
    }
}

// The pointer to member names which source to play, and it is resolved only once the controller is
// known to be there.
void PlaySound(const engine::Ref<SoundController>& sound,
               engine::Ref<engine::AudioSource> SoundController::*which) {
    if (SoundController* controller = sound.get())
        if (engine::AudioSource* source = (controller->*which).get()) source->Play();
}

}  // namespace zunk
