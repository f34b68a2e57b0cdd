#pragma once
#include "platform/core/GameObject.h"

namespace zunk {

// Turns its object's heading (only the y angle) toward target, a fraction speed × frame time of
// the remaining turn each frame.
class SmoothLookAtYTarget : public engine::Component {
    ENGINE_COMPONENT(SmoothLookAtYTarget, engine::Component)
public:
    engine::Ref<engine::Transform> target;
    float speed = 1.0f;  // fraction of the turn per second of scaled time

    void Update() override;
};

}  // namespace zunk
