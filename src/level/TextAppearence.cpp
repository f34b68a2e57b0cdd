#include "level/TextAppearence.h"

#include <cstddef>

#include "platform/services/Log.h"
#include "platform/ui/Text.h"

namespace zunk {
namespace {

// Characters are counted as UTF-8 code points, so a typed prefix never splits one.
bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t CharacterCount(const std::string& text) {
    std::size_t count = 0;
    for (char c : text)
        if (!IsContinuationByte(c)) ++count;
    return count;
}

std::string FirstCharacters(const std::string& text, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t seen = 0; end < text.size(); ++end) {
        if (!IsContinuationByte(text[end]) && seen++ == count) break;
    }
    return text.substr(0, end);
}

}  // namespace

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
