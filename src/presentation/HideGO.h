#pragma once
#include "platform/core/GameObject.h"

namespace zunk {

// Hides its own object three seconds after it is asked to.
class HideGO : public engine::Component {
    ENGINE_COMPONENT(HideGO, engine::Component)
public:
    static constexpr float kHideAfterSeconds = 3.0f;

    void HideGameObject();
    // Delayed-call target.
    void HideNow();
};

}  // namespace zunk
