#pragma once
#include <optional>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/services/Math.h"
#include "platform/ui/Button.h"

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

// A button in the game's face with a white caption and the click sound.
engine::GameObject* ClickButton(const std::string& name, engine::GameObject& parent,
                                const std::string& caption, engine::Vector2 position, engine::Vector2 size);
// A button whose handler plays the scene's click itself, so it makes no click of its own.
engine::GameObject* QuietButton(const std::string& name, engine::GameObject& parent,
                                const std::string& caption, engine::Vector2 position, engine::Vector2 size);
// Binds a click of `button` to `method` of `target`, with an optional fixed argument.
engine::Button& Bind(engine::GameObject& button, engine::Object* target, const std::string& method,
                     std::optional<std::string> argument = std::nullopt);

// The scene's sounds on one object: the one-shot sounds, the background track, and the music
// and effects volumes applied from the store as the scene starts.
SceneSounds AddSceneSounds();
// The menu's Settings button and the settings panel it opens. The volumes drive the panel's
// sliders from the scene's start, so their labels are right the first time the panel opens.
void AddSettingsPanel(engine::GameObject& canvas, const SceneSounds& sounds);
// The engine's running note and the knock of its collisions, on a car.
void AddCarSounds(engine::GameObject& car);

}  // namespace zunk::scenes
