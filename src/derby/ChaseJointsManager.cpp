/*
 * Turns each joint break on a car part into a fixed loss of health through ChaseDamageManager; the
 * force of the break is ignored.
 */
#include "derby/ChaseJointsManager.h"

#include "platform/services/Log.h"

namespace zunk {

ENGINE_REFLECT(ChaseJointsManager) {
    ENGINE_FIELD(carDamage);
    ENGINE_FIELD(jointDamageValue);
}

void ChaseJointsManager::OnJointBreak(float) {
    if (ChaseDamageManager* car = carDamage.get()) {
        car->carDamaged(jointDamageValue);
        return;
    }
    // Without a car the break costs no health.
    engine::Log::Error("ChaseJointsManager on " + name() + " has no car to take " +
                       std::to_string(jointDamageValue) + " health from");
}

}  // namespace zunk
