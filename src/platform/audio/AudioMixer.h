#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/FieldCodec.h"

namespace engine {

// A bus of a mixer: its volume in decibels, applied on top of its parent's.
class AudioMixerGroup {
public:
    static constexpr float kMinVolumeDb = -80.0f;  // silent
    static constexpr float kMaxVolumeDb = 20.0f;

    const std::string& name() const { return name_; }
    const std::string& mixerName() const { return mixerName_; }
    const std::shared_ptr<AudioMixerGroup>& parent() const { return parent_; }
    float volumeDb() const { return volumeDb_; }
    // The linear gain of the group and all its parents; 0 when any of them is at -80 dB.
    float Gain() const;

private:
    friend class AudioMixer;
    AudioMixerGroup(std::string mixer, std::string name, std::shared_ptr<AudioMixerGroup> parent)
        : mixerName_(std::move(mixer)), name_(std::move(name)), parent_(std::move(parent)) {}

    std::string mixerName_;
    std::string name_;
    std::shared_ptr<AudioMixerGroup> parent_;
    float volumeDb_ = 0.0f;
    float linearGain_ = 1.0f;  // of volumeDb_ alone, set with it: sources ask every frame
};

using AudioMixerGroupRef = std::shared_ptr<AudioMixerGroup>;

// A mixer asset: a tree of groups under "Master", and exposed parameters through which code sets
// a group's volume by name. Its state lasts for the process (scenes come and go, the mixer stays).
class AudioMixer {
public:
    // Creates and registers a mixer with its "Master" group; a name already taken returns the
    // mixer registered under it.
    static std::shared_ptr<AudioMixer> Create(std::string name);
    static std::shared_ptr<AudioMixer> Find(std::string_view name);
    static void ClearRegistry();

    const std::string& name() const { return name_; }
    const AudioMixerGroupRef& master() const { return groups_.front(); }
    // A group under `parent` (the master when null); an existing name returns that group.
    AudioMixerGroupRef AddGroup(std::string name, AudioMixerGroupRef parent = nullptr);
    AudioMixerGroupRef FindGroup(std::string_view name) const;

    // Makes the group's volume (dB) settable under `parameter`.
    void ExposeVolume(std::string parameter, AudioMixerGroupRef group);
    // False (logged) for an unknown parameter or a value that is not a number; a volume outside
    // -80..20 dB is clamped with a warning.
    bool SetFloat(std::string_view parameter, float value);
    bool GetFloat(std::string_view parameter, float& value) const;

private:
    explicit AudioMixer(std::string name);
    struct Exposed {
        std::string parameter;
        AudioMixerGroupRef group;
    };
    const Exposed* FindExposed(std::string_view parameter) const;

    std::string name_;
    std::vector<AudioMixerGroupRef> groups_;
    std::vector<Exposed> exposed_;
};

using AudioMixerRef = std::shared_ptr<AudioMixer>;

// Text form: the mixer's name; "null" for none.
template <>
struct FieldCodec<AudioMixerRef> {
    static std::string ToText(const AudioMixerRef& v) { return v ? v->name() : "null"; }
    static bool FromText(std::string_view text, AudioMixerRef& out);
};

// Text form: "Mixer/Group"; "null" for none.
template <>
struct FieldCodec<AudioMixerGroupRef> {
    static std::string ToText(const AudioMixerGroupRef& v) {
        return v ? v->mixerName() + "/" + v->name() : "null";
    }
    static bool FromText(std::string_view text, AudioMixerGroupRef& out);
};

}  // namespace engine
