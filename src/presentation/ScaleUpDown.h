#pragma once
#include "platform/core/GameObject.h"

namespace zunk {

// Breathes its object's scale between targetScale and targetScale + length; with the defaults
// between 1 and 1.1, once every 2 s of scaled time.
class ScaleUpDown : public engine::Component {
    ENGINE_COMPONENT(ScaleUpDown, engine::Component)
public:
    float scalingTime = 0.0f;
    float length = 0.1f;
    float scalingSpeed = 0.1f;  // scalingTime per second
    float targetScale = 1.0f;

    void Update() override;
};

}  // namespace zunk
