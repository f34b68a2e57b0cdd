/*
 * Start picks a target at once, then a repeating timer runs Retarget, which compares straight-line
 * distances and hands the AIDriver the transform of the closest rival that passes InTheFight.
 */
#include "derby/DerbyTargeting.h"

#include <cmath>
#include <limits>

#include "derby/ChaseDamageManager.h"
#include "platform/vehicle/AIDriver.h"

namespace zunk {

ENGINE_REFLECT(DerbyTargeting) {
    ENGINE_FIELD(rivals);
    ENGINE_FIELD(retargetEvery);
    ENGINE_METHOD(Retarget);
}

bool DerbyTargeting::InTheFight(const engine::GameObject& car) {
    if (!car.activeInHierarchy()) return false;
    const auto* health = car.GetComponent<ChaseDamageManager>();
    // A car with no ChaseDamageManager counts as fighting for as long as it is active.
    return !health || !health->isDead;
}

void DerbyTargeting::Start() {
    Retarget();
    // NaN, infinity or anything under 0.05 s falls back to 0.5 s, so 0.01 gives 0.5 and not 0.05.
    const float every = std::isfinite(retargetEvery) && retargetEvery >= 0.05f ? retargetEvery : 0.5f;
    InvokeRepeating("Retarget", every, every);
}

void DerbyTargeting::Retarget() {
    auto* driver = GetComponent<engine::vehicle::AIDriver>();
    if (!driver) return;
    const engine::Vector3 here = transform().position();
    engine::Transform* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const auto& rival : rivals) {
        engine::GameObject* car = rival.get();
        if (!car || car == &gameObject() || !InTheFight(*car)) continue;
        const float d = glm::length(car->transform().position() - here);
        if (d < best) {
            best = d;
            nearest = &car->transform();
        }
    }
    // Written even when no rival qualified: the null then drops the previous target, which may be
    // a wreck.
    driver->pursuitTarget = nearest;
}

}  // namespace zunk
