#pragma once
#include "platform/core/GameObject.h"

namespace zunk {

// A checkpoint's trigger volume: the player passing it hides it and shows the next one.
class CheckPoint : public engine::Component {
    ENGINE_COMPONENT(CheckPoint, engine::Component)
public:
    // Set by the level's CheckPointsManager; none after the last checkpoint.
    engine::Ref<engine::GameObject> Next;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace zunk
