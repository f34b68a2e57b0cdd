#pragma once
#include "platform/core/Component.h"

namespace zunk {

// The back button of the "Store" scene: back to the scene stored under "StoreBackScene".
class StoreSceneHandler : public engine::Component {
    ENGINE_COMPONENT(StoreSceneHandler, engine::Component)
public:
    static constexpr const char* kBackSceneKey = "StoreBackScene";

    void StoreBackPressed();
};

}  // namespace zunk
