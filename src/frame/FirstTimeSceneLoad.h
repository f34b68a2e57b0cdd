#pragma once
#include "platform/core/GameObject.h"

namespace zunk {

// Shows OnLoad on the first visit of the current scene only, across runs.
class FirstTimeSceneLoad : public engine::Component {
    ENGINE_COMPONENT(FirstTimeSceneLoad, engine::Component)
public:
    engine::Ref<engine::GameObject> OnLoad;

    void Start() override;
};

}  // namespace zunk
