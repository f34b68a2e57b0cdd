/*
 * Ends a chase in two steps that Update polls for: the opponent's death stops the clock, then the
 * disappearance of the player's selected vehicle pays the reward and completes the level. The two
 * flags make each step happen once, and enabling the component again does not clear them.
 */
#include "level/ChaseComplete.h"

#include "level/GameCompleteCheck.h"
#include "level/GameController.h"
#include "platform/services/Log.h"
#include "platform/vehicle/AIDriver.h"

namespace zunk {

ENGINE_REFLECT(ChaseComplete) {
    ENGINE_FIELD(opponent);
    ENGINE_FIELD(OnCompleteReward);
    ENGINE_FIELD(view);
}

void ChaseComplete::OnEnable() {
    ChaseDamageManager* chased = opponent.get();
    if (!chased || chased->isDead) return;
    if (auto* driver = chased->GetComponent<engine::vehicle::AIDriver>()) driver->SetEnabled(true);
}

void ChaseComplete::Update() {
    ChaseDamageManager* chased = opponent.get();
    GameController* controller = GameController::Instance.get();
    if (done_ || !chased || !chased->isDead || !controller) return;
    if (!clockStopped_) {
        clockStopped_ = true;
        if (Timer* timer = controller->TimeController.get()) timer->StopTimer();
    }
    if (!controller->selectedVehicle) {
        // Set before Won, so no later frame can pay the reward again.
        done_ = true;
        Won();
    }
}

void ChaseComplete::Won() {
    // Won relies on Update having checked both opponent and the controller.
    if (engine::FollowTargetCamera* camera = view.get()) camera->target = &opponent->transform();
    CompleteWithReward(*GameController::Instance, OnCompleteReward, "ChaseComplete");
}

}  // namespace zunk
