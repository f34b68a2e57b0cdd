#pragma once
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace zunk {

// A label showing Prefix + a slider's value + Postfix, written each time the label is enabled
// (not while the slider moves).
class SliderValueText : public engine::Component {
    ENGINE_COMPONENT(SliderValueText, engine::Component)
public:
    std::string Prefix;
    std::string Postfix;
    engine::Ref<engine::Text> T;  // the text on this object, found when it starts
    engine::Ref<engine::Slider> SliderValue;

    void Start() override;
    void OnEnable() override;
};

}  // namespace zunk
