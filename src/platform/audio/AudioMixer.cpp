/*
 * Manages mixers whose groups form a tree under a master group, and works out how loud a group is.
 * SetFloat reaches a group through an exposed parameter name and stores its level, and Gain
 * combines the stored levels from the group up to the root. Mixers live in a registry by name,
 * which the text codecs at the end use to turn names back into references.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/audio/AssetName.h"
#include "platform/services/Log.h"
#include "platform/services/Math.h"

namespace engine {
namespace {

std::map<std::string, AudioMixerRef, std::less<>>& Registry() {
    static std::map<std::string, AudioMixerRef, std::less<>> mixers;
    return mixers;
}

}  // namespace

// Multiplies the linear gains from this group up to the root: 0.5 under a parent at 0.1 gives
// 0.05. A group at the minimum level silences everything below it, with exactly 0 instead of a
// tiny remainder.
float AudioMixerGroup::Gain() const {
    float gain = 1.0f;
    for (const AudioMixerGroup* g = this; g; g = g->parent_.get()) {
        if (g->volumeDb_ <= kMinVolumeDb) return 0.0f;
        gain *= g->linearGain_;
    }
    return gain;
}

// Master is created first and is the one group with a null parent, which ends the walk in Gain.
// The body reads name_ because the argument has already been moved from.
AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
    groups_.push_back(AudioMixerGroupRef(new AudioMixerGroup(name_, "Master", nullptr)));
}

// Asking for an existing name returns that mixer with its groups and levels as they are, not a
// fresh one.
AudioMixerRef AudioMixer::Create(std::string name) {
    auto& registry = Registry();
    if (auto it = registry.find(name); it != registry.end()) return it->second;
    AudioMixerRef mixer(new AudioMixer(name));
    registry.emplace(std::move(name), mixer);
    return mixer;
}

AudioMixerRef AudioMixer::Find(std::string_view name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}

void AudioMixer::ClearRegistry() {
    Registry().clear();
}

// Names are unique within a mixer. For an existing name the group is returned where it is and the
// parent argument is ignored; a null parent means directly under master.
AudioMixerGroupRef AudioMixer::AddGroup(std::string name, AudioMixerGroupRef parent) {
    if (AudioMixerGroupRef existing = FindGroup(name)) return existing;
    groups_.push_back(
        AudioMixerGroupRef(new AudioMixerGroup(name_, std::move(name), parent ? parent : master())));
    return groups_.back();
}

AudioMixerGroupRef AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& g : groups_)
        if (g->name() == name) return g;
    return nullptr;
}

// Exposing a parameter again points it at the new group. Null groups are turned away here, so
// SetFloat and GetFloat can use the group without a check.
void AudioMixer::ExposeVolume(std::string parameter, AudioMixerGroupRef group) {
    if (!group) return;
    for (auto& e : exposed_)
        if (e.parameter == parameter) {
            e.group = std::move(group);
            return;
        }
    exposed_.push_back(Exposed{std::move(parameter), std::move(group)});
}

const AudioMixer::Exposed* AudioMixer::FindExposed(std::string_view parameter) const {
    for (const auto& e : exposed_)
        if (e.parameter == parameter) return &e;
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    const Exposed* exposed = FindExposed(parameter);
    const std::string where = "AudioMixer " + name_ + ": parameter \"" + QuoteForLog(parameter, 80) + "\"";
    if (!exposed) {
        Log::Error(where + " is not exposed");
        return false;
    }
    if (!std::isfinite(value)) {
        Log::Error(where + " refuses " + FormatFloat(value) + ": not a finite number");
        return false;
    }
    // An out-of-range level is still accepted after clamping: 35 stores 20, logs a warning and
    // returns true.
    const float clamped = std::clamp(value, AudioMixerGroup::kMinVolumeDb, AudioMixerGroup::kMaxVolumeDb);
    if (clamped != value)
        Log::Warning(where + ": " + FormatFloat(value) + " dB is outside -80..20, using " +
                     FormatFloat(clamped));
    exposed->group->volumeDb_ = clamped;
    // Converts decibels to an amplitude factor: -20 gives 0.1, 0 gives 1 and 20 gives 10. It is
    // stored beside volumeDb_ so Gain needs no pow, and the two must change together.
    exposed->group->linearGain_ = std::pow(10.0f, clamped / 20.0f);
    return true;
}

// An unknown parameter leaves value untouched and, unlike in SetFloat, logs nothing. A known one
// gives the level after clamping.
bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
    const Exposed* exposed = FindExposed(parameter);
    if (!exposed) return false;
    value = exposed->group->volumeDb();
    return true;
}

bool FieldCodec<AudioMixerRef>::FromText(std::string_view text, AudioMixerRef& out) {
    return detail::AssetFromName(text, out, &AudioMixer::Find);
}

// Expects "mixer/group" and splits at the first slash, so a group name may contain slashes but a
// mixer name may not. A missing slash, mixer or group makes the parse fail and leaves out
// unchanged.
bool FieldCodec<AudioMixerGroupRef>::FromText(std::string_view text, AudioMixerGroupRef& out) {
    return detail::AssetFromName(text, out, [](std::string_view path) -> AudioMixerGroupRef {
        const auto slash = path.find('/');
        if (slash == std::string_view::npos) return nullptr;
        AudioMixerRef mixer = AudioMixer::Find(path.substr(0, slash));
        return mixer ? mixer->FindGroup(path.substr(slash + 1)) : nullptr;
    });
}

}  // namespace engine
