/*
 * On a collision with an object tagged "Col", sets a flag, then has the level controller show its
 * try-again step before it fails the level.
 */
#include "level/GameFailOnObjects.h"

#include "level/GameController.h"
#include "platform/physics/Collision.h"
#include "platform/services/Log.h"

namespace zunk {

ENGINE_REFLECT(GameFailOnObjects) {
    ENGINE_FIELD(isGameOver);
}

void GameFailOnObjects::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject.get();
    if (!other || !other->CompareTag("Col")) return;
    // Set before the controller is looked up, so the flag holds even when there is none.
    isGameOver = true;
    GameController* controller = GameController::Instance.get();
    if (!controller) {
        engine::Log::Error("GameFailOnObjects: no level controller to tell of the obstacle");
        return;
    }
    controller->ShowTryAgain();
    controller->GameFailed();
}

}  // namespace zunk
