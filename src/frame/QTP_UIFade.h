#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace zunk {

// Fades the canvas group of its own object in or out; callers only choose the direction.
class QTP_UIFade : public engine::Component {
    ENGINE_COMPONENT(QTP_UIFade, engine::Component)
public:
    engine::Ref<engine::CanvasGroup> Canvas_Group;
    bool TextIn = false;
    bool TextOut = false;
    float FadeSpeed = 1.5f;  // alpha per second of scaled time

    void Start() override;
    void Update() override;

    void FadeIn();
    void FadeOut();
};

}  // namespace zunk
