/*
 * Shows and hides a panel a set number of times. FadeInOut and FadeOutIn schedule each other by
 * name, so both must stay registered, until currentCount reaches Count.
 */
#include "presentation/FadeInOutAdvanced.h"

#include "platform/services/Log.h"

namespace zunk {

void FadeInOutAdvanced::Start() {
    Invoke("FadeInOut", StartDelay);
    Canvas_Group = GetComponent<engine::CanvasGroup>();
    Fade = GetComponent<QTP_UIFade>();
}

void FadeInOutAdvanced::FadeInOut() {
    if (QTP_UIFade* fade = FadeOrReport()) fade->FadeIn();
    Invoke("FadeOutIn", VisibleDuration);
}

void FadeInOutAdvanced::FadeOutIn() {
    if (QTP_UIFade* fade = FadeOrReport()) fade->FadeOut();
    ++currentCount;
    // Counted after the fade out, so a Count of 3 gives three showings, and 0 still gives one. The
    // destroy waits FadeDuration to leave time for the last fade.
    if (currentCount < Count)
        Invoke("FadeInOut", FadeDuration);
    else if (SelfDestructAfter)
        engine::Destroy(&gameObject(), FadeDuration);
}

// Reports a missing fade once, not on each turn; the timing carries on without it.
QTP_UIFade* FadeInOutAdvanced::FadeOrReport() {
    QTP_UIFade* fade = Fade.get();
    if (!fade && !reportedNoFade_) {
        engine::Log::Error("FadeInOutAdvanced on " + name() +
                           ": no QTP_UIFade on the object; the panel does not fade");
        reportedNoFade_ = true;
    }
    return fade;
}

ENGINE_REFLECT(FadeInOutAdvanced) {
    ENGINE_FIELD(Canvas_Group);
    ENGINE_FIELD(StartDelay);
    ENGINE_FIELD(VisibleDuration);
    ENGINE_FIELD(FadeDuration);
    ENGINE_FIELD(Fade);
    ENGINE_FIELD(SelfDestructAfter);
    ENGINE_FIELD(Count);
    ENGINE_FIELD(currentCount);
    ENGINE_METHOD(FadeInOut);
    ENGINE_METHOD(FadeOutIn);
}

}  // namespace zunk
