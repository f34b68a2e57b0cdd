#pragma once
#include "platform/core/GameObject.h"

namespace zunk {

// The ads test scene's way back to the main menu.
class AdsTestSceneHandler : public engine::Component {
    ENGINE_COMPONENT(AdsTestSceneHandler, engine::Component)
public:
    void BackButtonPressed();
};

}  // namespace zunk
