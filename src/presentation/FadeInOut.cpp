/*
 * Moves the canvas group's alpha at a steady rate and turns round at each end. TextIn and TextOut
 * hold the direction; FadeIn and FadeOut switch them as a pair, and Start sets out downwards.
 */
#include "presentation/FadeInOut.h"

#include "platform/core/Time.h"

namespace zunk {

void FadeInOut::Start() {
    Canvas_Group = GetComponent<engine::CanvasGroup>();
    TextIn = false;
    TextOut = true;
}

void FadeInOut::Update() {
    engine::CanvasGroup* group = Canvas_Group.get();
    if (!group) return;
    // At the default 0.5 a full fade one way takes 2 s.
    const float step = engine::Time::deltaTime() * TimeScale;
    if (TextIn) {
        group->alpha = group->alpha + step;
        // Turning at the top falls in the same frame, so the pulse never rests at opaque.
        if (group->alpha >= 1.0f) FadeOut();
    }
    if (TextOut) {
        group->alpha = group->alpha - step;
        if (group->alpha <= 0.0f) FadeIn();
    }
}

void FadeInOut::FadeIn() {
    TextIn = true;
    TextOut = false;
}

void FadeInOut::FadeOut() {
    TextIn = false;
    TextOut = true;
}

ENGINE_REFLECT(FadeInOut) {
    ENGINE_FIELD(TextIn);
    ENGINE_FIELD(TextOut);
    ENGINE_FIELD(Canvas_Group);
    ENGINE_FIELD(TimeScale);
    ENGINE_METHOD(FadeIn);
    ENGINE_METHOD(FadeOut);
}

}  // namespace zunk
