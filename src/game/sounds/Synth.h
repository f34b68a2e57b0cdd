#pragma once
#include <cstdint>
#include <vector>

// A small synthesiser for the game's sounds: oscillators, envelopes and noise mixed into a mono
// buffer. Deterministic: its noise has its own generator, so making sounds never moves the
// game's seeded random source.
namespace zunk::synth {

inline constexpr int kSampleRate = 22050;  // Hz

enum class Wave { Sine, Triangle, Square, Saw };

// Attack, hold at full, then exponential-ish decay to silence over `release`; all in seconds.
struct Envelope {
    float attack = 0.005f;
    float hold = 0.0f;
    float release = 0.1f;
    float Level(float t) const;
    float Length() const { return attack + hold + release; }
};

class Buffer {
public:
    explicit Buffer(float seconds);
    explicit Buffer(std::size_t samples) : samples_(samples, 0.0f) {}

    // A tone from `start` (s) gliding from `fromHz` to `toHz` over the envelope, added in.
    // Anything past the end of the buffer is cut off.
    void Tone(float start, Wave wave, float fromHz, float toHz, float gain, const Envelope& env);
    void Tone(float start, Wave wave, float hz, float gain, const Envelope& env) {
        Tone(start, wave, hz, hz, gain, env);
    }
    // White noise through a one-pole low-pass (`brightness` 0..1: 1 is unfiltered).
    void Noise(float start, float gain, float brightness, const Envelope& env, std::uint32_t seed);
    // Scales the whole buffer so its loudest sample is at `peak`.
    void Normalize(float peak);

    std::vector<float>& samples() { return samples_; }
    std::vector<float> Take() { return std::move(samples_); }

private:
    std::vector<float> samples_;
};

// The frequency of a note, semitones from A4 (440 Hz).
float NoteHz(int semitonesFromA4);

}  // namespace zunk::synth
