#pragma once
#include "platform/core/GameObject.h"
#include "presentation/ObjectLists.h"

namespace zunk {

// Shows its objects Delay seconds of scaled time after it starts.
class EnableAfterDelay : public engine::Component {
    ENGINE_COMPONENT(EnableAfterDelay, engine::Component)
public:
    ObjectList Objects;
    float Delay = 0.0f;  // s

    void Start() override;
    // Delayed-call target.
    void Enable();
};

}  // namespace zunk
