/*
 * Types a text by a repeating delayed call. StartAppearance rewinds the count, clears the widget
 * and schedules the steps; each step writes a longer prefix of OriginalText, and the one that
 * reaches the end cancels the repeat and notifies Target. OriginalText has to be set before the
 * first step, since an empty text completes on it.
 */
#include "level/TextCharacterByCharacterAppearance.h"

#include <cmath>

#include "level/TypedCharacters.h"
#include "platform/core/Runtime.h"
#include "platform/services/Log.h"

namespace zunk {
namespace {

constexpr float kDefaultCharactersPerSecond = 1.0f;
constexpr const char* kStep = "SingleCharacterIncrement";

}  // namespace

void TextCharacterByCharacterAppearance::Start() {
    Widget();
}

engine::Text* TextCharacterByCharacterAppearance::Widget() {
    // The intro may start typing before this component's own Start has run.
    if (!CurrentText) CurrentText = GetComponent<engine::Text>();
    engine::Text* widget = CurrentText.get();
    if (!widget && !reportedNoWidget_) {
        engine::Log::Error("TextCharacterByCharacterAppearance on " + name() +
                           ": no CurrentText and no Text on this object to type into");
        // Widget runs at every step, so without this flag a missing widget would be logged for
        // each character.
        reportedNoWidget_ = true;
    }
    return widget;
}

void TextCharacterByCharacterAppearance::Reset() {
    CurrentCharacterArrayLength = 1;
    if (engine::Text* widget = Widget()) widget->text.clear();
}

void TextCharacterByCharacterAppearance::StartAppearance() {
    Reset();
    // From scratch: a text still being typed stops, so two typings never share the widget.
    CancelInvoke(kStep);
    const float rate = CharactersChangedPerSecond;
    // Rejects NaN, infinite, zero and negative rates, and those whose step would be shorter than
    // the engine's minimum repeat interval.
    const bool usable = std::isfinite(rate) && rate > 0.0f &&
                        1.0 / static_cast<double>(rate) >= engine::Runtime::kMinRepeatInterval;
    if (!usable) {
        engine::Log::Error("TextCharacterByCharacterAppearance on " + name() +
                           ": CharactersChangedPerSecond " + engine::FieldCodec<float>::ToText(rate) +
                           " is not a usable typing speed; using " +
                           engine::FieldCodec<float>::ToText(kDefaultCharactersPerSecond));
        // Replaces the field itself, so the next start finds a usable rate and does not log again.
        CharactersChangedPerSecond = kDefaultCharactersPerSecond;
    }
    const float interval = 1.0f / CharactersChangedPerSecond;
    // The first character appears one interval after the start: at 2 characters a second, "abc"
    // grows at 0.5, 1.0 and 1.5 s, and the third step reports completion.
    InvokeRepeating(kStep, interval, interval);
}

void TextCharacterByCharacterAppearance::SingleCharacterIncrement() {
    // A negative count would turn into a huge size_t and show the whole text at once.
    const std::size_t shown =
        CurrentCharacterArrayLength > 0 ? static_cast<std::size_t>(CurrentCharacterArrayLength) : 0;
    // Without a widget the count still advances, so Target is told on time all the same.
    if (engine::Text* widget = Widget()) widget->text = FirstCharacters(OriginalText, shown);
    ++CurrentCharacterArrayLength;
    // At or past the end: a text shortened while it was typed still completes.
    if (shown < CharacterCount(OriginalText)) return;
    // Cancelled before the message goes out: a receiver that starts the next text from inside it
    // would otherwise lose its new schedule.
    CancelInvoke(kStep);
    if (engine::GameObject* target = Target.get()) target->SendMessage(kCompletedMessage);
}

ENGINE_REFLECT(TextCharacterByCharacterAppearance) {
    ENGINE_FIELD(OriginalText);
    ENGINE_FIELD(CurrentText);
    ENGINE_FIELD(CurrentCharacterArrayLength);
    ENGINE_FIELD(CharactersChangedPerSecond);
    ENGINE_FIELD(Target);
    ENGINE_METHOD(StartAppearance);
    ENGINE_METHOD(Reset);
    ENGINE_METHOD(SingleCharacterIncrement);
}

}  // namespace zunk
