#pragma once
#include "platform/core/GameObject.h"

namespace zunk {

// A fail trigger: the player entering it fails the level at once.
class GameFailed : public engine::Component {
    ENGINE_COMPONENT(GameFailed, engine::Component)
public:
    engine::Ref<engine::GameObject> Col;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace zunk
