#pragma once
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace zunk {

// On a character model: tells the model's animator which idle variant it plays.
class CharacterSelectionAnimationController : public engine::Component {
    ENGINE_COMPONENT(CharacterSelectionAnimationController, engine::Component)
public:
    engine::Ref<engine::Animator> Animat;
    int IdleAnimationIndex = 0;

    void Start() override;
};

}  // namespace zunk
