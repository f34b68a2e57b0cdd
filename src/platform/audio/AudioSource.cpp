/*
 * Keeps the playback state of a sound source (position, pause flag, play count) and works out how
 * loud it is. OnEnable enters the source in AudioSystem, which from then on calls Advance at the
 * end of a frame while it plays and reads AudibleVolume for an open output; OnDisable and the
 * destructor take it out again. No sound is made here: the output follows this state and notices a
 * restart by the change in timesPlayed_.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/services/Log.h"

namespace engine {

ENGINE_REFLECT(AudioSource) {
    ENGINE_FIELD(clip);
    ENGINE_FIELD(outputAudioMixerGroup);
    ENGINE_FIELD(playOnAwake);
    ENGINE_FIELD(loop);
    ENGINE_FIELD(mute);
    // These three go through their setters, so values written by reflection are range-checked like
    // those set from code.
    b.Property("volume", &AudioSource::volume, &AudioSource::SetVolume);
    b.Property("pitch", &AudioSource::pitch, &AudioSource::SetPitch);
    b.Property("spatialBlend", &AudioSource::spatialBlend, &AudioSource::SetSpatialBlend);
    ENGINE_FIELD(rolloffMode);
    ENGINE_FIELD(minDistance);
    ENGINE_FIELD(maxDistance);
    ENGINE_METHOD(Play);
    ENGINE_METHOD(Stop);
    ENGINE_METHOD(Pause);
    ENGINE_METHOD(UnPause);
    ENGINE_METHOD(isPlaying);
    ENGINE_METHOD(time);
    ENGINE_METHOD(timesPlayed);
    ENGINE_METHOD(AudibleVolume);
    ENGINE_RESET(&AudioSystem::ResetForTests);
}

AudioSource::~AudioSource() {
    AudioSystem::Get().Remove(this);
}

void AudioSource::OnEnable() {
    AudioSystem::Get().Add(this);
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    // Stopping also rewinds, so a source enabled again without playOnAwake is silent and at
    // position 0.
    Stop();
    AudioSystem::Get().Remove(this);
}

void AudioSource::Play() {
    // A missing or empty clip ends playback that was under way and leaves timesPlayed_ as it was.
    if (!clip || clip->sampleCount() == 0) {
        playing_ = false;
        return;
    }
    playing_ = true;
    paused_ = false;
    startedThisFrame_ = true;
    time_ = 0.0f;
    ++timesPlayed_;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0.0f;
}

void AudioSource::Pause() {
    if (playing_) paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

void AudioSource::SetTime(float seconds) {
    const float length = clip ? clip->length() : 0.0f;
    time_ = std::isfinite(seconds) ? std::clamp(seconds, 0.0f, length) : 0.0f;
}

void AudioSource::Advance(float seconds) {
    if (!isPlaying()) return;
    // The frame that started it is where the sound begins.
    if (startedThisFrame_) {
        startedThisFrame_ = false;
        return;
    }
    const float length = clip ? clip->length() : 0.0f;
    time_ += seconds * pitch_;
    if (time_ < length) return;
    if (loop && length > 0.0f) {
        // Keeps the overshoot so the loop stays in time: in a 2 s clip, 1.9 s plus a step of 0.3 s
        // gives 2.2 s, which wraps to 0.2 s.
        time_ = std::fmod(time_, length);
    } else {
        Stop();
    }
}

float AudioSource::AudibleVolume() const {
    if (mute) return 0.0f;
    float v = volume_ * AudioListener::volume();
    if (outputAudioMixerGroup) v *= outputAudioMixerGroup->Gain();
    const AudioListener* listener = AudioListener::Current();
    if (spatialBlend_ > 0.0f && listener) {
        const float d = glm::length(transform().position() - listener->transform().position());
        // Without this floor a minDistance of 0 would make lo / d zero, silencing a logarithmic 3D
        // source at every distance above 0.
        const float lo = std::max(minDistance, 1e-3f);
        const float hi = std::max(maxDistance, lo);
        float attenuation = 1.0f;
        if (rolloffMode == AudioRolloffMode::Linear) {
            attenuation =
                hi > lo ? 1.0f - std::clamp((d - lo) / (hi - lo), 0.0f, 1.0f) : (d <= lo ? 1.0f : 0.0f);
        } else {
            attenuation = d <= lo ? 1.0f : lo / d;
        }
        // Blends between no roll-off and full roll-off: an attenuation of 0.25 with spatialBlend
        // 0.5 gives a factor of 0.625.
        v *= 1.0f + spatialBlend_ * (attenuation - 1.0f);
    }
    return v;
}

void AudioSource::SetClamped(float& field, const char* what, float v, float lo, float hi) {
    // std::clamp would let NaN through, so it is refused first and the field keeps its old value.
    if (!std::isfinite(v)) {
        Log::Error("AudioSource " + name() + " refuses " + what + " " + FormatFloat(v) +
                   ": not a finite number");
        return;
    }
    field = std::clamp(v, lo, hi);
}

void AudioSource::SetVolume(const float& v) {
    SetClamped(volume_, "volume", v, 0.0f, 1.0f);
}

void AudioSource::SetPitch(const float& v) {
    SetClamped(pitch_, "pitch", v, 0.0f, 3.0f);
}

void AudioSource::SetSpatialBlend(const float& v) {
    SetClamped(spatialBlend_, "spatialBlend", v, 0.0f, 1.0f);
}

AudioSource& PrepareSource(Ref<AudioSource>& slot, GameObject& owner, AudioClipRef clip, bool loop,
                           AudioMixerGroupRef output) {
    if (!slot) {
        auto* created = owner.AddComponent<AudioSource>();
        // The clip is still null up to here, so a Play triggered by enabling inside AddComponent
        // would start and count nothing.
        created->playOnAwake = false;
        slot = created;
    }
    AudioSource& source = *slot;
    source.clip = std::move(clip);
    source.loop = loop;
    source.outputAudioMixerGroup = std::move(output);
    return source;
}

}  // namespace engine
