#pragma once
#include "platform/core/GameObject.h"

namespace zunk {
class BackgroundMusicVolume;
class EffectsVolume;
class SoundController;
}  // namespace zunk

namespace zunk::scenes {

struct SceneSounds {
    SoundController* sound;
    BackgroundMusicVolume* music;
    EffectsVolume* effects;
};

// The scene's sounds on one object: the one-shot sounds, the background track, and the music
// and effects volumes applied from the store as the scene starts.
SceneSounds AddSceneSounds();
// The menu's Settings button and the settings panel it opens. The volumes drive the panel's
// sliders from the scene's start, so their labels are right the first time the panel opens.
void AddSettingsPanel(engine::GameObject& canvas, const SceneSounds& sounds);
// The engine's running note and the knock of its collisions, on a car.
void AddCarSounds(engine::GameObject& car);

}  // namespace zunk::scenes
