#pragma once
#include "derby/ChaseDamageManager.h"

namespace zunk {

// The health of one car in a derby arena. A wreck there ends that car's fight alone: it stops
// and smokes at once, and no one's vehicle leaves the scene; the level decides who has won.
class DerbyDamageManager : public ChaseDamageManager {
    ENGINE_COMPONENT(DerbyDamageManager, ChaseDamageManager)
public:
    void carDamaged(int damageValue) override;

protected:
    void carDead() override;
};

}  // namespace zunk
