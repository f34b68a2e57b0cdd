#pragma once
#include "platform/core/GameObject.h"

namespace zunk {

// The plain loading scene: loads the stored "ZUNKSceneToLoadName" at once.
class ZUNKInGameLoading : public engine::Component {
    ENGINE_COMPONENT(ZUNKInGameLoading, engine::Component)
public:
    void Start() override;
};

}  // namespace zunk
