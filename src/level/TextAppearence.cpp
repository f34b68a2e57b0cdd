#include "level/TextAppearence.h"

#include <cstddef>

#include "level/TypedCharacters.h"
#include "platform/services/Log.h"
#include "platform/ui/Text.h"

namespace zunk {

void TextAppearence::Start() {
    StartCoroutine("TypeSentence");
}

engine::Coroutine TextAppearence::TypeSentence() {
    bool reportedNoWidget = false;
    // The text is read again at every step: whoever set it may still change it.
    for (std::size_t i = 1; i <= CharacterCount(fullText); ++i) {
        currentText = FirstCharacters(fullText, i);
        if (auto* widget = GetComponent<engine::Text>()) {
            widget->text = currentText;
        } else if (!reportedNoWidget) {
            engine::Log::Error("TextAppearence on " + name() + ": no Text on this object to type into");
            reportedNoWidget = true;
        }
        float wait = delay;
        if (!(wait >= 0.0f)) {
            // A negative or NaN pause would stall the routine for good.
            engine::Log::Error("TextAppearence on " + name() + ": delay " +
                               engine::FieldCodec<float>::ToText(delay) +
                               " is not zero or more; typing on without a pause");
            delay = wait = 0.0f;
        }
        co_await engine::WaitForSeconds{wait};
    }
}

ENGINE_REFLECT(TextAppearence) {
    ENGINE_FIELD(delay);
    ENGINE_FIELD(currentText);
    ENGINE_FIELD(fullText);
    ENGINE_METHOD(TypeSentence);
}

}  // namespace zunk
