/*
 * Turns the state of audio sources into OpenAL calls. Sync looks up or creates the voice of a
 * source, gives it the buffer of its clip through BufferFor, and then starts, pauses or stops it
 * to match. Voices are keyed by source address and live until Forget or the destructor; buffers
 * are keyed by clip id and shared between voices. The AL calls act on the current context, which
 * Open sets up and the destructor tears down.
 */
#include "platform/audio/OpenAlOutput.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

namespace engine {
namespace {

ALCdevice* Device(void* device) {
    return static_cast<ALCdevice*>(device);
}

}  // namespace

std::unique_ptr<OpenAlOutput> OpenAlOutput::Open(const std::string& name, std::string& problem) {
    ALCdevice* device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
    if (!device) {
        problem = name.empty() ? "OpenAL Soft found no playback device"
                               : "OpenAL Soft has no playback device named \"" + name + "\"";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        problem = "OpenAL Soft could not create a context on " +
                  std::string(alcGetString(device, ALC_DEVICE_SPECIFIER));
        // The context belongs to the device, so it has to be destroyed before the device is
        // closed.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    // Distance roll-off is part of each source's gain, computed the same way headless.
    alDistanceModel(AL_NONE);
    return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(device, context));
}

// The order matters: OpenAL does not delete a buffer still attached to a source, and a context
// should not be current when it is destroyed.
OpenAlOutput::~OpenAlOutput() {
    for (auto& [source, voice] : voices_) {
        alSourceStop(voice.source);
        alDeleteSources(1, &voice.source);
    }
    for (auto& [id, buffer] : buffers_) alDeleteBuffers(1, &buffer.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(Device(device_));
}

unsigned int OpenAlOutput::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    // A hit returns at once, so the sweep below costs time only when a clip needs a new buffer.
    if (auto it = buffers_.find(clip->id()); it != buffers_.end()) return it->second.buffer;
    // Buffers of clips nobody holds any more go first; a buffer still queued on a voice stays.
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        const bool inUse = std::any_of(voices_.begin(), voices_.end(),
                                       [&](const auto& v) { return v.second.clip == it->first; });
        if (it->second.clip.expired() && !inUse) {
            alDeleteBuffers(1, &it->second.buffer);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
    std::vector<ALshort> pcm(clip->sampleCount());
    // Scales -1..1 to 16 bits and cuts the fraction: 1.0 becomes 32767 and 0.5 becomes 16383.
    std::transform(clip->samples().begin(), clip->samples().end(), pcm.begin(),
                   [](float s) { return static_cast<ALshort>(s * 32767.0f); });
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(ALshort)),
                 clip->frequency());
    // Only a weak reference to the clip is stored, so the cache does not keep its samples alive.
    buffers_[clip->id()] = Buffer{clip, buffer};
    return buffer;
}

void OpenAlOutput::Sync(const AudioSource& source, float gain) {
    auto it = voices_.find(&source);
    const bool sounding = source.isPlaying() || source.isPaused();
    if (!sounding || !source.clip) {
        // The voice is stopped but kept, ready for the next Play of this source.
        if (it != voices_.end()) alSourceStop(it->second.source);
        return;
    }
    if (it == voices_.end()) {
        Voice voice;
        alGenSources(1, &voice.source);
        if (alGetError() != AL_NO_ERROR) return;  // out of voices: this one stays silent
        // Sitting exactly at the listener, the voice gets no distance or direction effect from
        // OpenAL; the gain passed in carries the distance.
        alSourcei(voice.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(voice.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        it = voices_.emplace(&source, voice).first;
    }
    Voice& voice = it->second;
    const ALuint al = voice.source;
    if (voice.clip != source.clip->id()) {
        // OpenAL refuses to change the buffer of a playing or paused source, so it is stopped
        // first. voice.clip still names the old clip while BufferFor runs, which keeps the sweep
        // there from deleting the buffer this voice still holds.
        alSourceStop(al);
        alSourcei(al, AL_BUFFER, static_cast<ALint>(BufferFor(source.clip)));
        voice.clip = source.clip->id();
        // No source has a play count of -1, so the new clip is certain to be started below.
        voice.timesPlayed = -1;
    }
    alSourcef(al, AL_GAIN, gain);
    alSourcei(al, AL_LOOPING, source.loop ? AL_TRUE : AL_FALSE);
    const float pitch = source.pitch();
    // OpenAL needs a pitch above zero; at 0.01 or less the voice keeps its last pitch and is
    // paused further down.
    if (pitch > 0.01f) alSourcef(al, AL_PITCH, pitch);
    if (voice.timesPlayed != source.timesPlayed()) {
        alSourceStop(al);
        // Starts at the source's own position, so a voice created in mid-clip, say after the
        // output was opened late, joins at the right place.
        alSourcef(al, AL_SEC_OFFSET, source.time());
        alSourcePlay(al);
        voice.timesPlayed = source.timesPlayed();
    }
    ALint state = 0;
    // Read after the restart above, so a source played and paused within one frame is paused here.
    alGetSourcei(al, AL_SOURCE_STATE, &state);
    const bool hold = source.isPaused() || pitch <= 0.01f;
    if (hold && state == AL_PLAYING) alSourcePause(al);
    // Only a paused voice is resumed; one that reached its end is in the stopped state and is not
    // started again.
    if (!hold && state == AL_PAUSED) alSourcePlay(al);
}

void OpenAlOutput::Forget(const AudioSource& source) {
    auto it = voices_.find(&source);
    if (it == voices_.end()) return;
    alSourceStop(it->second.source);
    alDeleteSources(1, &it->second.source);
    voices_.erase(it);
}

int OpenAlOutput::VoicesPlaying() const {
    int playing = 0;
    for (const auto& [source, voice] : voices_) {
        ALint state = 0;
        alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
        // Paused voices are not counted, nor are those that have finished.
        if (state == AL_PLAYING) ++playing;
    }
    return playing;
}

}  // namespace engine
