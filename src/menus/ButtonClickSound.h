#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

namespace zunk {

// The click of the UI control on the same object: a button's press, or any new value of a
// dropdown, slider or toggle.
class ButtonClickSound : public engine::Component {
    ENGINE_COMPONENT(ButtonClickSound, engine::Component)
public:
    engine::AudioClipRef Clip;
    int Action = 0;  // the id of the click listener it registered on the button; 0: none
    engine::AudioMixerGroupRef Mixer;
    engine::Ref<engine::AudioSource> Audio;

    void Start() override;
    // Each plays the click; the argument is the control's new value, which does not matter.
    void ProduceSound();
    void ProduceSound(int) { ProduceSound(); }
    void ProduceSound(float) { ProduceSound(); }
};

}  // namespace zunk
