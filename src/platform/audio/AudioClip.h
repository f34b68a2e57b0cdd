#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AssetName.h"
#include "platform/core/FieldCodec.h"

namespace engine {

// A sound in memory: mono PCM samples in -1..1 at a sample rate. Clips are immutable and shared;
// components hold them by shared pointer and name them in their text form.
class AudioClip {
public:
    // Samples outside -1..1 are clipped; a rate outside 8000..192000 Hz is refused (null, logged).
    static std::shared_ptr<const AudioClip> Create(std::string name, std::vector<float> samples,
                                                   int sampleRate);

    // The clip registry: clips found by name (content files, scenario checks, scene builders).
    // Registering a name again replaces the earlier clip.
    static void Register(std::shared_ptr<const AudioClip> clip);
    static std::shared_ptr<const AudioClip> Find(std::string_view name);
    static void ClearRegistry();

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const { return samples_; }
    int frequency() const { return sampleRate_; }  // samples per second
    std::size_t sampleCount() const { return samples_.size(); }
    float length() const;  // s
    // Distinguishes clips for the output's buffer cache even when one is freed and another
    // takes its address.
    std::uint64_t id() const { return id_; }

private:
    AudioClip(std::string name, std::vector<float> samples, int sampleRate, std::uint64_t id)
        : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate), id_(id) {}

    std::string name_;
    std::vector<float> samples_;
    int sampleRate_;
    std::uint64_t id_;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

// Text form: the clip's registered name; "null" for none.
template <>
struct FieldCodec<AudioClipRef> {
    static std::string ToText(const AudioClipRef& v) { return v ? v->name() : "null"; }
    static bool FromText(std::string_view text, AudioClipRef& out);
};

}  // namespace engine
