/*
 * Drives a canvas group's alpha from a timer that OnEnable restarts and Update advances.
 */
#include "garage/BlackOutFade.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace zunk {

void BlackOutFade::OnEnable() {
    if (!Canvas_Group) Canvas_Group = GetComponent<engine::CanvasGroup>();
    elapsed = 0.0f;
    if (engine::CanvasGroup* group = Canvas_Group.get()) group->SetAlpha(1.0f);
}

void BlackOutFade::Update() {
    elapsed += engine::Time::deltaTime();
    // A Duration of zero or less ends the fade on the first Update. At 0.1 s of 0.4 s, 0.75 is
    // left.
    const float left = Duration > 0.0f ? std::clamp(1.0f - elapsed / Duration, 0.0f, 1.0f) : 0.0f;
    if (engine::CanvasGroup* group = Canvas_Group.get()) group->SetAlpha(left);
    if (left <= 0.0f) SendMessage("HideBlackOUT");
}

ENGINE_REFLECT(BlackOutFade) {
    ENGINE_FIELD(Canvas_Group);
    ENGINE_FIELD(Duration);
    ENGINE_FIELD(elapsed);
}

}  // namespace zunk
