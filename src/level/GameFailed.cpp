/*
 * Turns the entry of a collider tagged "Player" into an immediate level failure through the shared
 * controller.
 */
#include "level/GameFailed.h"

#include "level/GameController.h"
#include "platform/physics/Collider.h"
#include "platform/services/Log.h"

namespace zunk {

ENGINE_REFLECT(GameFailed) {
    ENGINE_FIELD(Col);
}

void GameFailed::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    // Col is optional: an unset reference is skipped and the failure still goes ahead.
    if (engine::GameObject* col = Col.get()) col->SetActive(false);
    if (GameController* controller = GameController::Instance.get()) {
        controller->GameFailedNow();
    } else {
        engine::Log::Error("GameFailed: no level controller to fail the level");
    }
}

}  // namespace zunk
