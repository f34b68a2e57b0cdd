#pragma once
#include "platform/core/GameObject.h"

namespace zunk {

// Turns the scene's sky slowly about the vertical axis through its material's "_Rotation".
class SkyboxRotation : public engine::Component {
    ENGINE_COMPONENT(SkyboxRotation, engine::Component)
public:
    float RotationSpeed = 1.0f;  // degrees per second of scaled time
    float StartingRotation = 0.0f;

    void Start() override;
    void Update() override;
};

}  // namespace zunk
