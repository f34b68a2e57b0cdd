#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"

// The game's sounds, made by code when they are first asked for in a process: the interface
// sounds, the background track and the engine loop, and the mixer they play through.
namespace zunk::sounds {

inline constexpr const char* kClick = "click";
inline constexpr const char* kCoin = "coin";
inline constexpr const char* kPickUp = "pick-up";
inline constexpr const char* kImpact = "impact";
inline constexpr const char* kMusicLoop = "music-loop";    // 4 bars at 120 beats a minute
inline constexpr const char* kEngineLoop = "engine-loop";  // 1 s of a running engine at idle

inline constexpr const char* kMixer = "GameMixer";
// The mixer's groups under its master, and their exposed volumes (dB, -80..0 on the sliders).
inline constexpr const char* kMusicGroup = "Music";
inline constexpr const char* kEffectsGroup = "Effects";
inline constexpr const char* kMusicVolume = "MusicVolume";
inline constexpr const char* kEffectsVolume = "EffectsVolume";

// Registers every clip under its name (again after a process reset) and returns the one asked for.
engine::AudioClipRef Clip(const char* name);
engine::AudioMixerRef Mixer();
engine::AudioMixerGroupRef MusicGroup();
engine::AudioMixerGroupRef EffectsGroup();

}  // namespace zunk::sounds
