#include "derby/DerbyDamageManager.h"

#include "platform/services/Log.h"

namespace zunk {

ENGINE_REFLECT(DerbyDamageManager) {}

void DerbyDamageManager::carDamaged(int damageValue) {
    ChaseDamageManager::carDamaged(damageValue);
    // The chase's end takes the player's vehicle away; an arena has other cars to fight.
    CancelInvoke("LevelCompletedNow");
}

void DerbyDamageManager::carDead() {
    isDead = true;
    engine::Log::Info("Car is Dead Nowwwwwwwwwww.........");
    ShowDeadCar();
}

}  // namespace zunk
