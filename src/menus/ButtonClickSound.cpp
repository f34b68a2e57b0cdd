#include "menus/ButtonClickSound.h"

#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace zunk {

ENGINE_REFLECT(ButtonClickSound) {
    ENGINE_FIELD(Clip);
    ENGINE_FIELD(Action);
    ENGINE_FIELD(Mixer);
    ENGINE_FIELD(Audio);
    b.Method("ProduceSound", static_cast<void (ButtonClickSound::*)()>(&ButtonClickSound::ProduceSound));
}

void ButtonClickSound::Start() {
    // The listeners hold the component by reference: a control that outlives it stays quiet, so
    // nothing has to be taken off the control when the component goes.
    engine::Ref<ButtonClickSound> self(this);
    auto play = [self](auto&&...) {
        if (ButtonClickSound* sound = self.get()) sound->ProduceSound();
    };
    if (auto* button = GetComponent<engine::Button>()) Action = button->onClick.AddListener(play);
    if (auto* dropdown = GetComponent<engine::Dropdown>()) dropdown->onValueChanged.AddListener(play);
    if (auto* slider = GetComponent<engine::Slider>()) slider->onValueChanged.AddListener(play);
    if (auto* toggle = GetComponent<engine::Toggle>()) toggle->onValueChanged.AddListener(play);

    Audio.reset();
    engine::PrepareSource(Audio, gameObject(), Clip, false, Mixer).SetSpatialBlend(0.0f);
}

void ButtonClickSound::ProduceSound() {
    if (engine::AudioSource* source = Audio.get()) source->Play();
}

}  // namespace zunk
