#pragma once
#include "platform/core/GameObject.h"

namespace zunk {

// Moves its object straight toward target's position, at most speed a second, never past it.
// The garage and character screens aim it by setting target.
class SmoothTarget : public engine::Component {
    ENGINE_COMPONENT(SmoothTarget, engine::Component)
public:
    engine::Ref<engine::Transform> target;
    float speed = 1.0f;  // m per second of scaled time

    void Update() override;
};

}  // namespace zunk
