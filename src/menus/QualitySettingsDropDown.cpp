/*
 * Keeps the dropdown, the stored preference and the engine's quality level in step. Loading and
 * resetting only set the dropdown and then call SetValue, which copies its value to the other two;
 * without a dropdown neither is touched.
 */
#include "menus/QualitySettingsDropDown.h"

#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Log.h"
#include "platform/services/QualitySettings.h"

namespace zunk {
namespace {

constexpr const char* kKey = "QualityLevel";
// Used by ResetToDefault only; with nothing stored, SetInitialValue takes 0.
constexpr int kDefaultLevel = 1;

}  // namespace

ENGINE_REFLECT(QualitySettingsDropDown) {
    ENGINE_FIELD(Quality);
    ENGINE_METHOD(SetInitialValue);
    ENGINE_METHOD(SetValue);
    ENGINE_METHOD(ResetToDefault);
}

void QualitySettingsDropDown::Start() {
    // Has to come before SetInitialValue, which works through Quality.
    Quality = GetComponent<engine::Dropdown>();
    if (!Quality) engine::Log::Warning("QualitySettingsDropDown " + name() + ": no dropdown on its object");
    SetInitialValue();
}

void QualitySettingsDropDown::SetInitialValue() {
    // Without this step SetValue would store the dropdown's own starting value over the saved
    // choice.
    if (engine::Dropdown* dropdown = Quality.get()) dropdown->value = engine::PlayerPrefs::GetInt(kKey, 0);
    SetValue();
}

void QualitySettingsDropDown::SetValue() {
    engine::Dropdown* dropdown = Quality.get();
    if (!dropdown) return;
    engine::PlayerPrefs::SetInt(kKey, dropdown->value);
    engine::QualitySettings::SetQualityLevel(dropdown->value, true);
}

void QualitySettingsDropDown::ResetToDefault() {
    if (engine::Dropdown* dropdown = Quality.get()) dropdown->value = kDefaultLevel;
    SetValue();
}

}  // namespace zunk
