#include "frame/QTP_UIFade.h"

#include "platform/core/Time.h"

namespace zunk {

void QTP_UIFade::Start() {
    Canvas_Group = GetComponent<engine::CanvasGroup>();
}

void QTP_UIFade::Update() {
    engine::CanvasGroup* group = Canvas_Group.get();
    if (!group) return;
    const float step = engine::Time::deltaTime() * FadeSpeed;
    // The group keeps its opacity within 0..1, so a finished fade just pushes against the limit.
    if (TextIn) group->alpha = group->alpha + step;
    if (TextOut) group->alpha = group->alpha - step;
}

void QTP_UIFade::FadeIn() {
    TextIn = true;
    TextOut = false;
}

void QTP_UIFade::FadeOut() {
    TextIn = false;
    TextOut = true;
}

ENGINE_REFLECT(QTP_UIFade) {
    ENGINE_FIELD(Canvas_Group);
    ENGINE_FIELD(TextIn);
    ENGINE_FIELD(TextOut);
    ENGINE_FIELD(FadeSpeed);
    ENGINE_METHOD(FadeIn);
    ENGINE_METHOD(FadeOut);
}

}  // namespace zunk
