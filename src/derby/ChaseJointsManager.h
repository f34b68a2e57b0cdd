#pragma once
#include "derby/ChaseDamageManager.h"
#include "platform/core/GameObject.h"

namespace zunk {

// On a breakable part of an opponent's car: each joint the physics breaks on the part takes
// jointDamageValue of the car's health.
class ChaseJointsManager : public engine::Component {
    ENGINE_COMPONENT(ChaseJointsManager, engine::Component)
public:
    engine::Ref<ChaseDamageManager> carDamage;
    int jointDamageValue = 0;

    void OnJointBreak(float breakForce) override;
};

}  // namespace zunk
