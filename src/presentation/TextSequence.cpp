#include "presentation/TextSequence.h"

#include <cmath>

#include "platform/core/Time.h"

namespace zunk {

void TextSequence::OnEnable() {
    elapsed = 0.0f;
    Show();
}

void TextSequence::Update() {
    elapsed += engine::Time::deltaTime();
    Show();
}

void TextSequence::Show() {
    auto* label = GetComponent<engine::Text>();
    if (!label || Texts.empty()) return;
    std::size_t index = Texts.size() - 1;
    // A step of zero or less (or not a number) shows the last text at once.
    if (StepSeconds > 0.0f) {
        const float step = std::floor(elapsed / StepSeconds);
        if (step >= 0.0f && step < static_cast<float>(index)) index = static_cast<std::size_t>(step);
    }
    if (label->text != Texts[index]) label->text = Texts[index];
}

ENGINE_REFLECT(TextSequence) {
    ENGINE_FIELD(Texts);
    ENGINE_FIELD(StepSeconds);
    ENGINE_FIELD(elapsed);
}

}  // namespace zunk
