/*
 * Prepares the track's source and starts it through a delayed call; without a clip nothing is
 * scheduled.
 */
#include "menus/BusSoundController.h"

namespace zunk {

ENGINE_REFLECT(BusSoundController) {
    ENGINE_FIELD(BgSource);
    ENGINE_FIELD(BgSourceClip);
    ENGINE_FIELD(Mixer);
    ENGINE_METHOD(InitSounds);
    ENGINE_METHOD(PlayBgSounds);
}

void BusSoundController::InitSounds() {
    // Drops the source held so far, so PrepareSource is handed an empty reference.
    BgSource.reset();
    engine::PrepareSource(BgSource, gameObject(), BgSourceClip, true, Mixer);
    if (BgSourceClip) Invoke("PlayBgSounds", 0.1f);
}

void BusSoundController::PlayBgSounds() {
    if (engine::AudioSource* source = BgSource.get()) source->Play();
}

}  // namespace zunk
