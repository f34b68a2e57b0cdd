/*
 * Records in isCollided that the player passed this zone, for GameCompleteCheck to read later,
 * unless the vehicle's GameFailOnObjects already reports game over.
 */
#include "level/GameComplete.h"

#include "level/GameController.h"
#include "level/GameFailOnObjects.h"
#include "platform/physics/Collider.h"

namespace zunk {

ENGINE_REFLECT(GameComplete) {
    ENGINE_FIELD(isCollided);
    ENGINE_FIELD(Vehicle);
}

namespace {

engine::GameObject* PlayerVehicle() {
    GameController* controller = GameController::Instance.get();
    return controller ? controller->selectedVehicle.get() : nullptr;
}

}  // namespace

void GameComplete::Start() {
    isCollided = false;
    Vehicle = PlayerVehicle();
}

void GameComplete::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    // A zone that started before the controller chose the vehicle takes it now.
    if (!Vehicle) Vehicle = PlayerVehicle();
    if (engine::GameObject* vehicle = Vehicle.get())
        if (auto* fail = vehicle->GetComponent<GameFailOnObjects>(); fail && fail->isGameOver) return;
    isCollided = true;
    // Switching the zone off makes it count once; the object still exists, so isCollided stays
    // readable through a reference to it.
    gameObject().SetActive(false);
}

}  // namespace zunk
