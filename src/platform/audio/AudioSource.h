#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Component.h"

namespace engine {

ENGINE_ENUM(AudioRolloffMode, int, Logarithmic, Linear)

// Plays a clip. Its state (playing, position) runs headless on the frame clock; an open audio
// output (AudioSystem) plays what the state says. Time advances with unscaled frame time times
// the pitch, so a pause screen's slow motion does not stretch a click.
class AudioSource final : public Component {
    ENGINE_COMPONENT(AudioSource, Component)
public:
    AudioClipRef clip;
    // Null: straight to the listener, past every mixer group.
    AudioMixerGroupRef outputAudioMixerGroup;
    bool playOnAwake = true;  // plays each time it is enabled
    bool loop = false;
    bool mute = false;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float minDistance = 1.0f;    // m, full volume within
    float maxDistance = 500.0f;  // m, where linear roll-off reaches silence

    ~AudioSource() override;

    // From the start of the clip; a source without a clip stays silent.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }
    float time() const { return time_; }  // s into the clip
    void SetTime(float seconds);
    // How often Play started it since it was created.
    int timesPlayed() const { return timesPlayed_; }
    // The volume the listener hears: own volume, mixer groups, listener volume and distance.
    float AudibleVolume() const;

    // Kept inside their ranges however they are set; a value that is not a number is refused.
    const float& volume() const { return volume_; }  // 0..1
    void SetVolume(const float& v);
    const float& pitch() const { return pitch_; }  // 0..3, the playback rate
    void SetPitch(const float& v);
    const float& spatialBlend() const { return spatialBlend_; }  // 0 = 2D, 1 = 3D
    void SetSpatialBlend(const float& v);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    // One frame of `seconds` of unscaled time; a clip that is not looping stops at its end.
    void Advance(float seconds);
    void SetClamped(float& field, const char* what, float v, float lo, float hi);

    bool playing_ = false;
    bool paused_ = false;
    bool startedThisFrame_ = false;
    float time_ = 0.0f;
    int timesPlayed_ = 0;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float spatialBlend_ = 0.0f;
};

class GameObject;

// The source in `slot`, or a new one on `owner` that does not play when enabled (kept in the
// slot), set to play `clip` through `output`.
AudioSource& PrepareSource(Ref<AudioSource>& slot, GameObject& owner, AudioClipRef clip, bool loop,
                           AudioMixerGroupRef output);

}  // namespace engine
