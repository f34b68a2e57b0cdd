#pragma once
#include "menus/SoundController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Slider.h"

namespace zunk {

// The settings panel (its own object): quality by buttons, kept under "QualitySettings"; the
// master volume, which starts at full whenever the component starts; open and close.
class SoundAndQualitySettings : public engine::Component {
    ENGINE_COMPONENT(SoundAndQualitySettings, engine::Component)
public:
    engine::Ref<SoundController> sound;
    engine::Ref<engine::Slider> soundSlider;

    void Start() override;
    void RememberLastSettings();
    void SoundVolume();
    // The expensive part of the change (anti-aliasing) waits for the renderer's next rebuild.
    void SetQualitySettings(int gqValue);
    void SettingsbuttonClicked();
    void backButtonClicked();
};

}  // namespace zunk
