#pragma once
#include "platform/core/GameObject.h"

namespace zunk {
class SoundController;
}

namespace zunk::scenes {

// The scene's sounds on one object: the one-shot sounds, the background track, and the music
// and effects volumes applied from the store as the scene starts.
SoundController* AddSceneSounds();
// The menu's Settings button and the settings panel it opens.
void AddSettingsPanel(engine::GameObject& canvas, SoundController& sound);
// The engine's running note on a car.
void AddEngineSound(engine::GameObject& car);

}  // namespace zunk::scenes
