#pragma once
#include "platform/core/GameObject.h"

namespace zunk {

// The completion zone: the player must pass it, still in the race, before the check zone.
class GameComplete : public engine::Component {
    ENGINE_COMPONENT(GameComplete, engine::Component)
public:
    bool isCollided = false;
    engine::Ref<engine::GameObject> Vehicle;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace zunk
