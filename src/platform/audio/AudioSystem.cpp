/*
 * Holds the enabled sources as plain pointers and, at the end of a frame, moves their positions on
 * and passes the result to the sound device if one is open. It does not own the sources: they add
 * themselves in OnEnable and must remove themselves before they die, which their destructor does.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/OpenAlOutput.h"
#include "platform/core/Time.h"
#include "platform/services/Log.h"

namespace engine {

AudioSystem& AudioSystem::Get() {
    // Never destroyed: sources released during static destruction still find it.
    static AudioSystem* system = new AudioSystem();
    return *system;
}

AudioSystem::AudioSystem() {
    Runtime::AddGlobalSystem(this);
}

bool AudioSystem::OpenOutput(const std::string& device) {
    AudioSystem& self = Get();
    // An open output is kept whatever device is named; call CloseOutput first to change device.
    if (self.output_) return true;
    std::string problem;
    self.output_ = OpenAlOutput::Open(device, problem);
    if (!self.output_) {
        Log::Warning("Audio: no sound device could be opened (" + problem + "); the game runs without sound");
        return false;
    }
    Log::Info("Audio: sound plays through OpenAL Soft");
    return true;
}

void AudioSystem::CloseOutput() {
    Get().output_.reset();
}

bool AudioSystem::OutputOpen() {
    return Get().output_ != nullptr;
}

int AudioSystem::OutputVoicesPlaying() {
    const auto& output = Get().output_;
    return output ? output->VoicesPlaying() : 0;
}

void AudioSystem::ResetForTests() {
    CloseOutput();
    AudioClip::ClearRegistry();
    AudioMixer::ClearRegistry();
    AudioListener::SetVolume(1.0f);
}

void AudioSystem::Add(AudioSource* source) {
    // A source listed twice would advance twice a frame and play at double speed.
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioSystem::Remove(AudioSource* source) {
    std::erase(sources_, source);
    // The output finds voices by the source's address, so the voice must go before a new source
    // can reuse that address.
    if (output_) output_->Forget(*source);
}

void AudioSystem::EndFrame() {
    const float seconds = Time::unscaledDeltaTime();
    for (AudioSource* source : sources_) {
        if (source->isPlaying()) source->Advance(seconds);  // most sources are silent
        // Runs after Advance and for silent sources too, so a clip that ended in this frame has
        // its voice stopped at once.
        if (output_) output_->Sync(*source, source->AudibleVolume());
    }
}

}  // namespace engine
