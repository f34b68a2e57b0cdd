/*
 * Chains two delayed calls: Perform writes the bool and only then schedules TurnOff, so Duration
 * counts from that write.
 */
#include "presentation/SetState.h"

#include "platform/services/Log.h"

namespace zunk {

void SetState::Start() {
    Invoke("Perform", Delay);
}

void SetState::Perform() {
    Write(value);
    // A Duration of 0 still switches back, through a delayed call.
    if (Duration >= 0.0f) Invoke("TurnOff", Duration);
}

// Writes the opposite of value, whatever the bool was before Perform.
void SetState::TurnOff() {
    Write(!value);
}

void SetState::Write(bool state) {
    if (engine::Animator* animator = Anim.get())
        animator->SetBool(boolStateName, state);
    else
        engine::Log::Error("SetState on " + name() + ": Anim is not set; \"" + boolStateName +
                           "\" not changed");
}

ENGINE_REFLECT(SetState) {
    ENGINE_FIELD(Anim);
    ENGINE_FIELD(Duration);
    ENGINE_FIELD(boolStateName);
    ENGINE_FIELD(value);
    ENGINE_FIELD(Delay);
    ENGINE_METHOD(Perform);
    ENGINE_METHOD(TurnOff);
}

}  // namespace zunk
