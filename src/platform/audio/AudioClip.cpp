/*
 * Builds clips from checked input and keeps a table that finds them by name. Create does not
 * register a clip; that takes a separate call. The table shares ownership, so a clip someone still
 * holds outlives ClearRegistry or a replacement under its name.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/services/Log.h"

namespace engine {
namespace {

// The transparent comparator lets Find search by string_view without building a string.
std::map<std::string, AudioClipRef, std::less<>>& Registry() {
    static std::map<std::string, AudioClipRef, std::less<>> clips;
    return clips;
}

// Counts up from 1 and never hands out a number twice, even after clips are freed.
std::uint64_t NextId() {
    static std::uint64_t next = 0;
    return ++next;
}

}  // namespace

AudioClipRef AudioClip::Create(std::string name, std::vector<float> samples, int sampleRate) {
    if (sampleRate < 8000 || sampleRate > 192000) {
        Log::Error("AudioClip \"" + QuoteForLog(name, 80) + "\": sample rate " + std::to_string(sampleRate) +
                   " Hz is outside 8000..192000");
        return nullptr;
    }
    // Non-finite samples become silence; clamping alone would let a NaN through.
    for (float& s : samples) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    return AudioClipRef(new AudioClip(std::move(name), std::move(samples), sampleRate, NextId()));
}

// Divides in double before narrowing: 66150 samples at 44100 Hz give 1.5 s.
float AudioClip::length() const {
    return static_cast<float>(static_cast<double>(samples_.size()) / sampleRate_);
}

void AudioClip::Register(AudioClipRef clip) {
    if (!clip) return;
    Registry()[clip->name()] = std::move(clip);
}

AudioClipRef AudioClip::Find(std::string_view name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}

void AudioClip::ClearRegistry() {
    Registry().clear();
}

bool FieldCodec<AudioClipRef>::FromText(std::string_view text, AudioClipRef& out) {
    return detail::AssetFromName(text, out, &AudioClip::Find);
}

}  // namespace engine
