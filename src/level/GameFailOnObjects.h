#pragma once
#include "platform/core/GameObject.h"

namespace zunk {

// On every player vehicle: touching an obstacle tagged "Col" fails the level (the failure screen
// follows after the controller's delay) and bars the vehicle from the completion zone.
class GameFailOnObjects : public engine::Component {
    ENGINE_COMPONENT(GameFailOnObjects, engine::Component)
public:
    bool isGameOver = false;

    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace zunk
