/*
 * Builds the audible parts of a scene and the controls for them: buttons that click, the object
 * holding the scene's sounds, the settings panel, and a car's engine and impact sounds. The volume
 * components are made first, on the sound object, and handed on in a SceneSounds; the settings
 * panel then ties its sliders to those same components, so AddSceneSounds comes before
 * AddSettingsPanel. Controls reach their handlers through persistent listeners that name the
 * method as a string, so renaming a handler means changing the string here too.
 */
#include "game/scenes/SoundSceneParts.h"

#include <string>

#include "game/scenes/ThemeSceneParts.h"
#include "game/scenes/UiBuilder.h"
#include "game/sounds/GameSounds.h"
#include "menus/BackgroundMusicVolume.h"
#include "menus/BusSoundController.h"
#include "menus/ButtonClickSound.h"
#include "menus/EffectsVolume.h"
#include "menus/QualitySettingsDropDown.h"
#include "menus/SliderValueText.h"
#include "menus/SoundAndQualitySettings.h"
#include "menus/SoundController.h"
#include "platform/services/QualitySettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/EngineSound.h"
#include "platform/vehicle/ImpactSound.h"

namespace zunk::scenes {

using engine::GameObject;
using engine::Vector2;

GameObject* ClickButton(const std::string& name, GameObject& parent, const std::string& caption,
                        Vector2 position, Vector2 size) {
    GameObject* go = ui::MakeRect(name, parent, position, size);
    go->AddComponent<engine::Image>()->color = ui::ButtonFace();
    go->AddComponent<engine::Button>();
    auto* click = go->AddComponent<ButtonClickSound>();
    click->Clip = sounds::Clip(sounds::kClick);
    click->Mixer = sounds::EffectsGroup();
    ui::MakeLabel(name + "Text", *go, caption, {0, 0}, size, 26)->GetComponent<engine::Text>()->alignment =
        engine::TextAnchor::MiddleCenter;
    return go;
}

GameObject* QuietButton(const std::string& name, GameObject& parent, const std::string& caption,
                        Vector2 position, Vector2 size) {
    GameObject* button = ClickButton(name, parent, caption, position, size);
    // Removed at once rather than at the end of the frame, so the caller already receives a button
    // without the click component.
    engine::DestroyImmediate(button->GetComponent<ButtonClickSound>());
    return button;
}

engine::Button& Bind(GameObject& button, engine::Object* target, const std::string& method,
                     std::optional<std::string> argument) {
    // The object must already carry an engine::Button, as those made by ClickButton and
    // QuietButton do.
    auto* b = button.GetComponent<engine::Button>();
    b->onClick.AddPersistentListener(target, method, std::move(argument));
    return *b;
}

namespace {

// A slider with its track, fill and knob, and a label above it showing its value.
engine::Slider* MakeSlider(const std::string& name, GameObject& parent, Vector2 position, float min,
                           float max, float value, const std::string& prefix, const std::string& postfix) {
    GameObject* go = ui::MakeRect(name, parent, position, {420, 30});
    go->AddComponent<engine::Image>()->color = {0.25f, 0.25f, 0.3f, 1.0f};
    auto* slider = go->AddComponent<engine::Slider>();
    slider->minValue = min;
    slider->maxValue = max;
    slider->value = value;
    GameObject* fill = ui::MakePanel(name + "Fill", *go, {0.3f, 0.7f, 1.0f, 1.0f});
    // The fill lies over the track; as a raycast target it would take the presses meant for the
    // track.
    fill->GetComponent<engine::Image>()->raycastTarget = false;
    slider->fillRect = fill->GetComponent<engine::RectTransform>();
    GameObject* handle = ui::MakeRect(name + "Handle", *go, {0, 0}, {24, 40});
    handle->AddComponent<engine::Image>()->color = {1.0f, 1.0f, 1.0f, 1.0f};
    slider->handleRect = handle->GetComponent<engine::RectTransform>();
    // Comes after the range, the value and both rects are set, so that the fill and the knob start
    // out matching the value.
    slider->UpdateVisuals();

    // The label is a child of the slider's parent, not of the slider, so its place is the slider's
    // own position plus 40 upwards. It starts empty; SliderValueText is given the slider and the
    // texts to put round its value.
    GameObject* label = ui::MakeLabel(name + "Text", parent, "", position + Vector2(0, 40), {420, 40}, 26);
    auto* text = label->AddComponent<SliderValueText>();
    text->Prefix = prefix;
    text->Postfix = postfix;
    text->SliderValue = slider;
    return slider;
}

// A volume slider in decibels, its reset and mute buttons.
template <class Volume>
void AddVolumeRow(GameObject& panel, Volume& volume, const std::string& name, const std::string& caption,
                  float y) {
    engine::Slider* slider =
        MakeSlider(name + "Slider", panel, {-80, y}, -80.0f, 0.0f, 0.0f, caption + ": ", " dB");
    // The link runs both ways: the volume holds the slider, and the slider reports its changes to
    // the volume's SetValue.
    volume.Slide = slider;
    slider->onValueChanged.AddPersistentListener(&volume, "SetValue");
    Bind(*ClickButton(name + "ResetButton", panel, "Reset", {220, y}, {110, 50}), &volume, "ResetToDefault");
    // Reset goes to the volume, but Mute goes to the slider: normalized 0 is the low end of its
    // range, here -80 dB.
    Bind(*ClickButton(name + "MuteButton", panel, "Mute", {340, y}, {110, 50}), slider, "SetNormalizedValue",
         "0");
}

}  // namespace

SceneSounds AddSceneSounds() {
    GameObject* go = GameObject::Create("Sounds");
    auto* sound = go->AddComponent<SoundController>();
    sound->ButtonAudioClip = sounds::Clip(sounds::kClick);
    sound->CollectibleAudioClip = sounds::Clip(sounds::kPickUp);
    sound->CoinAudioClip = sounds::Clip(sounds::kCoin);
    sound->Mixer = sounds::EffectsGroup();
    auto* music = go->AddComponent<BusSoundController>();
    music->BgSourceClip = sounds::Clip(sounds::kMusicLoop);
    music->Mixer = sounds::MusicGroup();
    auto* musicVolume = go->AddComponent<BackgroundMusicVolume>();
    // The two volume components get the whole mixer, while the components that play sounds get
    // only the group they play through.
    musicVolume->Mixer = sounds::Mixer();
    auto* effectsVolume = go->AddComponent<EffectsVolume>();
    effectsVolume->Mixer = sounds::Mixer();
    // These point to components on the "Sounds" object, so they are good only as long as that
    // object lives.
    return {sound, musicVolume, effectsVolume};
}

// All three pointers in `scene` must be set: the sound controller is handed to the settings
// component, and both volumes are dereferenced for their rows.
void AddSettingsPanel(GameObject& canvas, const SceneSounds& scene) {
    // Before the panel, which covers the whole menu while it is open.
    GameObject* open = ClickButton("SettingsButton", canvas, "Settings", {0, -280}, {260, 80});
    GameObject* panel = ui::MakePanel("SettingsPanel", canvas, {0.05f, 0.06f, 0.12f, 0.95f});
    auto* settings = panel->AddComponent<SoundAndQualitySettings>();
    settings->sound = scene.sound;
    ui::MakeLabel("SettingsTitle", *panel, "Settings", {0, 290}, {600, 80}, 56);

    const std::vector<std::string> levels = engine::QualitySettings::names();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // Buttons are 180 wide and 200 apart, which leaves gaps of 20. Four levels stand at -300,
        // -100, 100 and 300, centred on the panel; a further one would go on to the right. The
        // level's index travels to the handler as text.
        const float x = -300.0f + 200.0f * static_cast<float>(i);
        Bind(*ClickButton("Quality" + levels[i] + "Button", *panel, levels[i], {x, 200}, {180, 60}), settings,
             "SetQualitySettings", std::to_string(i));
    }

    // Unlike the two decibel rows below, this slider runs linearly from 0 to 1 and reports to the
    // settings component, not to a volume component.
    engine::Slider* master =
        MakeSlider("MasterVolumeSlider", *panel, {-80, 90}, 0.0f, 1.0f, 1.0f, "Master volume: ", "");
    master->onValueChanged.AddPersistentListener(settings, "SoundVolume");
    settings->soundSlider = master;
    AddVolumeRow(*panel, *scene.music, "MusicVolume", "Music", -10);
    AddVolumeRow(*panel, *scene.effects, "EffectsVolume", "Effects", -110);

    GameObject* dropdownObject = ui::MakeRect("QualityDropdown", *panel, {-80, -210}, {300, 60});
    dropdownObject->AddComponent<engine::Image>();
    auto* dropdown = dropdownObject->AddComponent<engine::Dropdown>();
    dropdown->captionText =
        ui::MakeLabel("QualityDropdownCaption", *dropdownObject, "", {0, 0}, {300, 60}, 28)
            ->GetComponent<engine::Text>();
    // The options keep the order of the level names, so an option's index is the same number that
    // the quality buttons above pass.
    dropdown->AddOptions(levels);
    auto* quality = dropdownObject->AddComponent<QualitySettingsDropDown>();
    dropdown->onValueChanged.AddPersistentListener(quality, "SetValue");
    // The dropdown is not made by ClickButton, so its click sound is added by hand with the same
    // clip and group.
    auto* dropdownClick = dropdownObject->AddComponent<ButtonClickSound>();
    dropdownClick->Clip = sounds::Clip(sounds::kClick);
    dropdownClick->Mixer = sounds::EffectsGroup();

    Bind(*ClickButton("SettingsBackButton", *panel, "Back", {0, -300}, {220, 70}), settings,
         "backButtonClicked");
    AddThemeChoice(*panel);
    // Hidden only once its contents are built. The button that opens it is a child of the canvas,
    // not of the panel, so it is not switched off along with it.
    panel->SetActive(false);

    Bind(*open, settings, "SettingsbuttonClicked");
}

// Both sounds go to the effects group, the one the button clicks use, and not to the music group.
void AddCarSounds(GameObject& car) {
    auto* engineSound = car.AddComponent<engine::vehicle::EngineSound>();
    engineSound->clip = sounds::Clip(sounds::kEngineLoop);
    engineSound->output = sounds::EffectsGroup();
    auto* impact = car.AddComponent<engine::vehicle::ImpactSound>();
    impact->clip = sounds::Clip(sounds::kImpact);
    impact->output = sounds::EffectsGroup();
}

}  // namespace zunk::scenes
