#pragma once
#include "platform/core/GameObject.h"

namespace zunk {

// Spins its object: about its own x axis, the world's up axis and the world's forward axis.
class RotateLoop : public engine::Component {
    ENGINE_COMPONENT(RotateLoop, engine::Component)
public:
    float Speed = 1.0f;  // degrees per second of scaled time
    bool RotateX = false;
    bool RotateY = false;
    bool RotateZ = false;

    void Update() override;
};

}  // namespace zunk
