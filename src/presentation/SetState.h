#pragma once
#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace zunk {

// Sets an animator bool Delay seconds after it starts and, unless Duration is negative, sets it
// back Duration seconds later.
class SetState : public engine::Component {
    ENGINE_COMPONENT(SetState, engine::Component)
public:
    engine::Ref<engine::Animator> Anim;
    float Duration = 3.0f;  // s; negative: the bool stays
    std::string boolStateName = "LookLeft";
    bool value = true;
    float Delay = 0.0f;  // s

    void Start() override;
    // Delayed-call targets.
    void Perform();
    void TurnOff();

private:
    void Write(bool state);
};

}  // namespace zunk
