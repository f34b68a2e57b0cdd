#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace zunk {

// The black-out's fade: each time its object is shown the canvas group starts opaque and clears
// over Duration, and then the object is told "HideBlackOUT" (the BlackOutController beside it
// hides it), so a shown black-out goes away by itself.
class BlackOutFade : public engine::Component {
    ENGINE_COMPONENT(BlackOutFade, engine::Component)
public:
    engine::Ref<engine::CanvasGroup> Canvas_Group;  // the object's own when unset
    float Duration = 0.4f;                          // s of scaled time
    float elapsed = 0.0f;

    void OnEnable() override;
    void Update() override;
};

}  // namespace zunk
