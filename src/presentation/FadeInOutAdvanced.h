#pragma once
#include "frame/QTP_UIFade.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace zunk {

// Shows its panel Count times through the QTP_UIFade on the same object: in after StartDelay,
// out VisibleDuration later, in again FadeDuration after that; optionally removes its object
// FadeDuration after the last fade-out begins.
class FadeInOutAdvanced : public engine::Component {
    ENGINE_COMPONENT(FadeInOutAdvanced, engine::Component)
public:
    engine::Ref<engine::CanvasGroup> Canvas_Group;
    float StartDelay = 1.0f;       // s
    float VisibleDuration = 2.0f;  // s
    float FadeDuration = 1.0f;     // s
    engine::Ref<QTP_UIFade> Fade;
    bool SelfDestructAfter = false;
    int Count = 0;  // shows
    int currentCount = 0;

    void Start() override;

    // Delayed-call targets.
    void FadeInOut();
    void FadeOutIn();

private:
    QTP_UIFade* FadeOrReport();
    bool reportedNoFade_ = false;
};

}  // namespace zunk
