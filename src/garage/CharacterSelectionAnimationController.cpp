/*
 * Copies the configured idle number into the Animator of its own object once, at start; changing
 * the field later does not reach the animator by itself.
 */
#include "garage/CharacterSelectionAnimationController.h"

#include "platform/services/Log.h"

namespace zunk {

void CharacterSelectionAnimationController::Start() {
    Animat = GetComponent<engine::Animator>();
    if (engine::Animator* animator = Animat.get())
        animator->SetInteger("IdleAnimationNo", IdleAnimationIndex);
    else
        engine::Log::Error("CharacterSelectionAnimationController on " + name() + ": no Animator");
}

ENGINE_REFLECT(CharacterSelectionAnimationController) {
    ENGINE_FIELD(Animat);
    ENGINE_FIELD(IdleAnimationIndex);
}

}  // namespace zunk
