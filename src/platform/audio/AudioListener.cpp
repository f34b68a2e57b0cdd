/*
 * Holds the global volume and a reference to the listener that was enabled last. The enable and
 * disable callbacks maintain the reference, and volume() cleans the stored value on each read.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"

namespace engine {
namespace {

float listenerVolume = 1.0f;
Ref<AudioListener>& CurrentListener() {
    static Ref<AudioListener> current;
    return current;
}

void ResetListener() {
    listenerVolume = 1.0f;
}

}  // namespace

ENGINE_REFLECT(AudioListener) {
    b.Field("volume", &listenerVolume);
    ENGINE_METHOD(SetVolume);
    ENGINE_RESET(&ResetListener);
}

float AudioListener::volume() {
    // Set by name, the field may hold anything; sources only ever hear 0..1.
    return std::isfinite(listenerVolume) ? std::clamp(listenerVolume, 0.0f, 1.0f) : 1.0f;
}

void AudioListener::SetVolume(float v) {
    // A NaN or infinity is ignored and the previous volume stays.
    if (std::isfinite(v)) listenerVolume = std::clamp(v, 0.0f, 1.0f);
}

AudioListener* AudioListener::Current() {
    return CurrentListener().get();
}

void AudioListener::OnEnable() {
    CurrentListener() = this;
}

void AudioListener::OnDisable() {
    // Only the current listener clears the reference: if B was enabled after A, disabling A leaves
    // B in place.
    if (CurrentListener() == this) CurrentListener().reset();
}

}  // namespace engine
