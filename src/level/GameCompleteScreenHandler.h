#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace zunk {

// On the completion screen: shows the coins paid for the level each time the screen opens.
class GameCompleteScreenHandler : public engine::Component {
    ENGINE_COMPONENT(GameCompleteScreenHandler, engine::Component)
public:
    engine::Ref<engine::Text> Reward;

    void OnEnable() override;
};

}  // namespace zunk
