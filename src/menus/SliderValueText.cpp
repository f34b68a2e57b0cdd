#include "menus/SliderValueText.h"

namespace zunk {

ENGINE_REFLECT(SliderValueText) {
    ENGINE_FIELD(Prefix);
    ENGINE_FIELD(Postfix);
    ENGINE_FIELD(T);
    ENGINE_FIELD(SliderValue);
}

void SliderValueText::Start() {
    T = GetComponent<engine::Text>();
}

void SliderValueText::OnEnable() {
    // The first enable comes before Start: the label is found here too, so it shows the value
    // from the moment it is enabled.
    if (!T) T = GetComponent<engine::Text>();
    engine::Text* text = T.get();
    engine::Slider* slider = SliderValue.get();
    if (text && slider) text->text = Prefix + engine::FormatFloat(slider->value) + Postfix;
}

}  // namespace zunk
