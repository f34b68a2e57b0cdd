#pragma once
#include "platform/core/GameObject.h"
#include "platform/tween/TweenParams.h"

namespace zunk {

// Turns its object's local rotation to Rotation and back for ever, AnimationTime seconds each way.
class RotationToandFro : public engine::Component {
    ENGINE_COMPONENT(RotationToandFro, engine::Component)
public:
    engine::TweenParams hash;        // the tween's parameters, filled when it starts
    engine::Vector3 Rotation{0.0f};  // local Euler degrees
    float AnimationTime = 1.0f;      // s one way

    void Start() override;
};

}  // namespace zunk
