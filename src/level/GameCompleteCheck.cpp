/*
 * Decides the level's outcome when the player enters the check zone: a GameComplete zone already
 * passed means completion and reward, otherwise failure. CompleteWithReward is another way to win
 * and shares PayLevelReward with the zone. Both tell the GameController first and pay within the
 * same call, so the reward is stored before the delayed completion screen opens.
 */
#include "level/GameCompleteCheck.h"

#include "level/GameController.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Log.h"

namespace zunk {

ENGINE_REFLECT(GameCompleteCheck) {
    ENGINE_FIELD(_GC);
    ENGINE_FIELD(OnCompleteReward);
}

void PayLevelReward(GameController& controller, int reward) {
    engine::PlayerPrefs::SetInt("GameCompleteReward", reward);
    controller.IncreamentScore(reward);
}

void CompleteWithReward(GameController& controller, int reward, const char* who) {
    // Tested here because GameComplete() returns silently once an outcome stands, and the payment
    // below would still go through.
    if (controller.gameFailedOrCompleted) {
        engine::Log::Info(std::string(who) + ": the level has already ended; the wreck completes nothing");
        return;
    }
    controller.GameComplete();
    PayLevelReward(controller, reward);
    engine::Log::Info("Game is Completed .......!!!!!!!!!!");
}

void GameCompleteCheck::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    GameController* controller = GameController::Instance.get();
    if (!controller) {
        engine::Log::Error("GameCompleteCheck: no level controller to tell of the outcome");
        return;
    }
    if (!_GC)
        engine::Log::Error("GameCompleteCheck: no completion zone is set; the entry counts as a failure");
    if (_GC && _GC->isCollided) {
        controller->GameComplete();
        if (!rewardCredited_) {
            rewardCredited_ = true;
            PayLevelReward(*controller, OnCompleteReward);
        }
        engine::Log::Info("Game is Completed .......!!!!!!!!!!");
    } else {
        controller->GameFailed();
        engine::Log::Info("Game is Failed .......!!!!!!!!!!");
    }
}

}  // namespace zunk
