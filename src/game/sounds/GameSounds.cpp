#include "game/sounds/GameSounds.h"

#include <cmath>
#include <iterator>

#include "game/sounds/Synth.h"

namespace zunk::sounds {
namespace {

using synth::Buffer;
using synth::Envelope;
using synth::NoteHz;
using synth::Wave;

std::vector<float> MakeClick() {
    Buffer b(0.04f);
    b.Noise(0.0f, 0.5f, 0.8f, {0.001f, 0.0f, 0.02f}, 7u);
    b.Tone(0.0f, Wave::Sine, 1800.0f, 0.8f, {0.001f, 0.0f, 0.03f});
    b.Normalize(0.7f);
    return b.Take();
}

std::vector<float> MakeCoin() {
    Buffer b(0.45f);
    b.Tone(0.0f, Wave::Square, NoteHz(14), 0.5f, {0.002f, 0.06f, 0.02f});   // B5
    b.Tone(0.08f, Wave::Square, NoteHz(19), 0.5f, {0.002f, 0.10f, 0.25f});  // E6
    b.Normalize(0.5f);
    return b.Take();
}

std::vector<float> MakePickUp() {
    Buffer b(0.35f);
    const int notes[] = {3, 7, 10, 15};  // C6 E6 G6 C7
    for (int i = 0; i < 4; ++i)
        b.Tone(0.05f * static_cast<float>(i), Wave::Triangle, NoteHz(notes[i]), 0.6f, {0.002f, 0.03f, 0.08f});
    b.Normalize(0.6f);
    return b.Take();
}

std::vector<float> MakeImpact() {
    Buffer b(0.4f);
    b.Tone(0.0f, Wave::Sine, 110.0f, 40.0f, 1.0f, {0.002f, 0.02f, 0.35f});
    b.Noise(0.0f, 0.6f, 0.25f, {0.001f, 0.0f, 0.25f}, 11u);
    b.Normalize(0.9f);
    return b.Take();
}

// Every note ends inside its own slot, so nothing rings over the loop's end and the track wraps
// without a click.
std::vector<float> MakeMusicLoop() {
    constexpr float kBeat = 0.5f;  // s at 120 beats a minute
    constexpr int kBars = 4;
    Buffer b(kBeat * 4 * kBars);
    // C, A minor, F, G: bass root and the chord tones, semitones from A4.
    const int roots[kBars] = {-21, -24, -28, -26};
    const int chords[kBars][3] = {{-9, -5, -2}, {-12, -9, -5}, {-16, -12, -9}, {-14, -10, -7}};
    for (int bar = 0; bar < kBars; ++bar) {
        const float barStart = kBeat * 4.0f * static_cast<float>(bar);
        for (int eighth = 0; eighth < 8; ++eighth) {
            const float t = barStart + kBeat * 0.5f * static_cast<float>(eighth);
            b.Tone(t, Wave::Triangle, NoteHz(roots[bar]), 0.5f, {0.005f, 0.12f, 0.1f});
            const int tone = chords[bar][eighth % 3] + (eighth >= 4 ? 12 : 0);
            b.Tone(t, Wave::Square, NoteHz(tone), 0.1f, {0.005f, 0.08f, 0.12f});
            if (eighth % 2 == 1)
                b.Noise(t, 0.15f, 1.0f, {0.002f, 0.0f, 0.05f}, 101u + static_cast<unsigned>(eighth));
        }
        for (int beat : {0, 2})
            b.Tone(barStart + kBeat * static_cast<float>(beat), Wave::Sine, 150.0f, 50.0f, 0.8f,
                   {0.002f, 0.0f, 0.2f});
    }
    b.Normalize(0.6f);
    return b.Take();
}

// Whole cycles of every part in one second, so the loop joins without a seam.
std::vector<float> MakeEngineLoop() {
    constexpr int kFundamental = 45;  // Hz at idle
    constexpr int kFiring = 15;       // Hz of the cylinders' pulse
    std::vector<float> samples(static_cast<std::size_t>(synth::kSampleRate), 0.0f);
    const float harmonics[] = {1.0f, 0.6f, 0.35f, 0.2f};
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / synth::kSampleRate;
        double s = 0.0;
        for (int h = 0; h < 4; ++h) s += harmonics[h] * std::sin(2.0 * M_PI * kFundamental * (h + 1) * t);
        const double pulse = 0.75 + 0.25 * std::sin(2.0 * M_PI * kFiring * t);
        samples[i] = static_cast<float>(0.3 * s * pulse);
    }
    return samples;
}

struct Recipe {
    const char* name;
    std::vector<float> (*make)();
};
constexpr Recipe kRecipes[] = {{kClick, MakeClick},         {kCoin, MakeCoin},
                               {kPickUp, MakePickUp},       {kImpact, MakeImpact},
                               {kMusicLoop, MakeMusicLoop}, {kEngineLoop, MakeEngineLoop}};

// Made once for the process, in the order of kRecipes: the samples are a pure function of their
// recipe, so after a process reset the clips are registered again from these.
const std::vector<std::vector<float>>& MadeSamples() {
    static const std::vector<std::vector<float>> made = [] {
        std::vector<std::vector<float>> samples;
        for (const Recipe& recipe : kRecipes) samples.push_back(recipe.make());
        return samples;
    }();
    return made;
}

void RegisterAll() {
    const auto& made = MadeSamples();
    for (std::size_t i = 0; i < std::size(kRecipes); ++i)
        engine::AudioClip::Register(engine::AudioClip::Create(kRecipes[i].name, made[i], synth::kSampleRate));
}

}  // namespace

engine::AudioClipRef Clip(const char* name) {
    if (!engine::AudioClip::Find(kClick)) RegisterAll();
    return engine::AudioClip::Find(name);
}

engine::AudioMixerRef Mixer() {
    if (engine::AudioMixerRef existing = engine::AudioMixer::Find(kMixer)) return existing;
    engine::AudioMixerRef mixer = engine::AudioMixer::Create(kMixer);
    mixer->ExposeVolume(kMusicVolume, mixer->AddGroup(kMusicGroup));
    mixer->ExposeVolume(kEffectsVolume, mixer->AddGroup(kEffectsGroup));
    return mixer;
}

engine::AudioMixerGroupRef MusicGroup() {
    return Mixer()->FindGroup(kMusicGroup);
}

engine::AudioMixerGroupRef EffectsGroup() {
    return Mixer()->FindGroup(kEffectsGroup);
}

}  // namespace zunk::sounds
