#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace zunk {

// Pulses the canvas group of its own object: up to opaque, down to clear, and again, for ever.
class FadeInOut : public engine::Component {
    ENGINE_COMPONENT(FadeInOut, engine::Component)
public:
    bool TextIn = false;
    bool TextOut = false;
    engine::Ref<engine::CanvasGroup> Canvas_Group;
    float TimeScale = 0.5f;  // alpha per second of scaled time

    void Start() override;
    void Update() override;

    void FadeIn();
    void FadeOut();
};

}  // namespace zunk
