#pragma once
#include "platform/core/GameObject.h"

namespace zunk {

// On a goal such as a checkpoint: once shown, the scene's progress bar measures toward it.
class SetTargetProgressOnEnable : public engine::Component {
    ENGINE_COMPONENT(SetTargetProgressOnEnable, engine::Component)
public:
    void OnEnable() override;
};

}  // namespace zunk
