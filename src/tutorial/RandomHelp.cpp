/*
 * Rotates tips in an endless shuffle on a timer. Start resets the marks, shows a first tip at once
 * and, with two or more, repeats ChangeText, which fades out and after kFadeOutTime lets
 * FadeTextIn set the next text. Checked and FreeBit together say which tips are still to come, so
 * neither can be changed alone.
 */
#include "tutorial/RandomHelp.h"

#include <algorithm>
#include <cmath>

#include "platform/services/Log.h"
#include "platform/services/Random.h"

namespace zunk {

ENGINE_REFLECT(RandomHelp) {
    ENGINE_FIELD(texts);
    ENGINE_FIELD(Checked);
    ENGINE_FIELD(FreeBit);
    ENGINE_FIELD(DelayPerText);
    ENGINE_FIELD(Display);
    ENGINE_FIELD(Fade);
    ENGINE_FIELD(HelpIndex);
    ENGINE_FIELD(DontAnimateIfSingleObject);
    ENGINE_METHOD(SetText);
    ENGINE_METHOD(ChangeText);
    ENGINE_METHOD(FadeTextIn);
    ENGINE_METHOD(AllDone);
    ENGINE_METHOD(GetRandomIndex);
}

void RandomHelp::Start() {
    Checked.assign(texts.size(), false);
    Display = GetComponent<engine::Text>();
    Fade = GetComponent<QTP_UIFade>();
    HelpIndex = -1;
    if (texts.empty()) {
        engine::Log::Warning("RandomHelp on " + gameObject().name + ": no tips to show");
        return;
    }
    // The negated comparison also catches NaN, which a plain test for zero or less would let
    // through; isfinite catches infinity.
    if (!(DelayPerText > 0.0f) || !std::isfinite(DelayPerText)) {
        engine::Log::Warning("RandomHelp on " + gameObject().name + ": DelayPerText " +
                             std::to_string(DelayPerText) + " is not a positive number of seconds; 5 used");
        DelayPerText = 5.0f;
    }
    // A single tip has no other to change to: it stays, whatever DontAnimateIfSingleObject says.
    if (texts.size() > 1)
        InvokeRepeating("ChangeText", DelayPerText, DelayPerText);
    else if (!DontAnimateIfSingleObject)
        engine::Log::Warning("RandomHelp on " + gameObject().name + ": one tip cannot rotate; it stays");
    SetText();
}

void RandomHelp::ChangeText() {
    if (QTP_UIFade* fade = Fade.get()) fade->FadeOut();
    Invoke("FadeTextIn", kFadeOutTime);
}

void RandomHelp::FadeTextIn() {
    if (QTP_UIFade* fade = Fade.get()) fade->FadeIn();
    SetText();
}

void RandomHelp::SetText() {
    if (texts.empty()) return;
    const int i = GetRandomIndex();
    HelpIndex = i;
    if (engine::Text* display = Display.get()) display->text = texts[static_cast<std::size_t>(i)];
    // Marks the tip as shown by storing the value that does not mean free.
    Checked[static_cast<std::size_t>(i)] = !FreeBit;
}

bool RandomHelp::AllDone() const {
    return std::none_of(Checked.begin(), Checked.end(), [this](bool mark) { return mark == FreeBit; });
}

int RandomHelp::GetRandomIndex() {
    const int count = static_cast<int>(texts.size());
    if (count == 0) return -1;
    // The list may have been changed since the start: its marks follow it.
    if (Checked.size() != texts.size()) Checked.assign(texts.size(), FreeBit);
    int r = engine::Random::Range(0, count);
    // Flipping FreeBit frees every tip without rewriting a mark: once three tips are shown the
    // marks are all true and FreeBit is false, so it becomes true and all three are to come again.
    if (AllDone()) FreeBit = !FreeBit;
    // With one tip there is nothing else to draw: it is shown again.
    if (count == 1) return 0;
    // Draws again until the tip is free and not the one on screen. With one tip this would never
    // end, as r would stay equal to HelpIndex.
    while (Checked[static_cast<std::size_t>(r)] != FreeBit || r == HelpIndex)
        r = engine::Random::Range(0, count);
    return r;
}

}  // namespace zunk
