/*
 * Generates sound samples by adding tones and filtered noise into a float buffer. A caller sizes
 * the Buffer and mixes parts in with Tone and Noise, which add to what is already there, then
 * scales the sum with Normalize. Envelope::Level shapes each part's loudness sample by sample.
 * Take comes last, since it moves the samples out.
 */
#include "game/sounds/Synth.h"

#include <algorithm>
#include <cmath>

namespace zunk::synth {
namespace {

constexpr float kTwoPi = 6.28318530718f;

float Oscillator(Wave wave, float phase) {  // phase in cycles, 0..1
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Triangle:
            // Starts at 1, falls to -1 at phase 0.5 and climbs back; phase 0.25 gives 4 * 0.25 - 1
            // = 0.
            return 4.0f * std::abs(phase - 0.5f) - 1.0f;
        case Wave::Square:
            return phase < 0.5f ? 1.0f : -1.0f;
        case Wave::Saw:
            return 2.0f * phase - 1.0f;
    }
    return 0.0f;
}

// Rounds to the nearest sample, with negative times counted as 0: 0.04 s is 882 samples.
std::size_t SampleAt(float seconds) {
    return static_cast<std::size_t>(std::max(0.0f, seconds) * kSampleRate + 0.5f);
}

}  // namespace

// The early returns also guard the divisions, so a zero attack or release is never divided by.
// Halfway through the release the level is 0.5 * 0.5 = 0.25.
float Envelope::Level(float t) const {
    if (t < 0.0f) return 0.0f;
    if (t < attack) return t / attack;
    t -= attack;
    if (t < hold) return 1.0f;
    t -= hold;
    if (t >= release) return 0.0f;
    // A squared fall sounds like a natural decay and still reaches exactly zero.
    const float left = 1.0f - t / release;
    return left * left;
}

Buffer::Buffer(float seconds) : samples_(SampleAt(seconds), 0.0f) {}

void Buffer::Tone(float start, Wave wave, float fromHz, float toHz, float gain, const Envelope& env) {
    const std::size_t first = SampleAt(start);
    const std::size_t count = SampleAt(env.Length());
    // Phase is accumulated step by step, so the wave stays continuous while the frequency glides.
    double phase = 0.0;
    for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        const float progress = env.Length() > 0.0f ? t / env.Length() : 0.0f;
        // Exponential glide: equal steps in pitch.
        const float hz = fromHz * std::pow(toHz / fromHz, progress);
        samples_[first + i] += gain * env.Level(t) * Oscillator(wave, static_cast<float>(phase));
        phase += hz / kSampleRate;
        phase -= std::floor(phase);
    }
}

void Buffer::Noise(float start, float gain, float brightness, const Envelope& env, std::uint32_t seed) {
    const std::size_t first = SampleAt(start);
    const std::size_t count = SampleAt(env.Length());
    const float a = std::clamp(brightness, 0.01f, 1.0f);
    // A xorshift state of zero stays zero, so seed 0 is replaced.
    std::uint32_t state = seed ? seed : 1u;
    float filtered = 0.0f;
    for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
        state ^= state << 13;  // xorshift32
        state ^= state >> 17;
        state ^= state << 5;
        const float white = static_cast<float>(state) / 2147483648.0f - 1.0f;
        filtered += a * (white - filtered);
        samples_[first + i] += gain * env.Level(static_cast<float>(i) / kSampleRate) * filtered;
    }
}

void Buffer::Normalize(float peak) {
    float loudest = 0.0f;
    for (float s : samples_) loudest = std::max(loudest, std::abs(s));
    // Silence has no peak to scale from, and would mean dividing by zero.
    if (loudest <= 0.0f) return;
    for (float& s : samples_) s *= peak / loudest;
}

// Twelve semitones double the frequency: 12 gives 880 Hz, -12 gives 220 Hz.
float NoteHz(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

}  // namespace zunk::synth
