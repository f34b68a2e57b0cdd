/*
 * Applies graphics quality and master volume, and opens and closes the panel. Start replays the
 * stored quality through SetQualitySettings, the same method that handles a new choice, then sets
 * the slider to full and lets SoundVolume pass that value to the listener.
 */
#include "menus/SoundAndQualitySettings.h"

#include "platform/audio/AudioListener.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/QualitySettings.h"

namespace zunk {
namespace {

constexpr const char* kKey = "QualitySettings";

}  // namespace

ENGINE_REFLECT(SoundAndQualitySettings) {
    ENGINE_FIELD(sound);
    ENGINE_FIELD(soundSlider);
    ENGINE_METHOD(RememberLastSettings);
    ENGINE_METHOD(SoundVolume);
    ENGINE_METHOD(SetQualitySettings);
    ENGINE_METHOD(SettingsbuttonClicked);
    ENGINE_METHOD(backButtonClicked);
}

void SoundAndQualitySettings::Start() {
    RememberLastSettings();
    // Set before SoundVolume, which reads the slider; without a slider the listener's volume stays
    // untouched.
    if (engine::Slider* slider = soundSlider.get()) slider->value = 1.0f;
    SoundVolume();
}

void SoundAndQualitySettings::RememberLastSettings() {
    // Level 0 applies when nothing is stored, and the call writes it back.
    SetQualitySettings(engine::PlayerPrefs::GetInt(kKey, 0));
}

void SoundAndQualitySettings::SoundVolume() {
    if (engine::Slider* slider = soundSlider.get()) engine::AudioListener::SetVolume(slider->value);
}

void SoundAndQualitySettings::SetQualitySettings(int gqValue) {
    PlaySound(sound, &SoundController::ButtonAudioSource);
    engine::PlayerPrefs::SetInt(kKey, gqValue);
    engine::QualitySettings::SetQualityLevel(gqValue, false);
}

void SoundAndQualitySettings::SettingsbuttonClicked() {
    PlaySound(sound, &SoundController::ButtonAudioSource);
    gameObject().SetActive(true);
}

// Deactivates the object this component sits on, so reopening has to be triggered from outside the
// panel.
void SoundAndQualitySettings::backButtonClicked() {
    PlaySound(sound, &SoundController::ButtonAudioSource);
    gameObject().SetActive(false);
}

}  // namespace zunk
