#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace zunk {

// The damage panel of the gameplay screen. Broken parts add damage; the panel shows it as a whole
// percentage, turns its five zones red as the percentage passes their thresholds, shows the smoke
// above 80 and reports the vehicle busted from 90. Its object carries the tag "DamageManager",
// which is how the breakable parts find it.
class DamageManager : public engine::Component {
    ENGINE_COMPONENT(DamageManager, engine::Component)
public:
    static constexpr const char* kTag = "DamageManager";

    // Percent, 0..100; one value for the whole game, set back to 0 whenever a panel starts.
    static float damageScore;
    engine::Ref<engine::GameObject> innerHealthImage;
    engine::Ref<engine::Text> healthPercentage;
    // Damage that makes 100 %.
    int totalHealthValue = 100;
    engine::Ref<engine::GameObject> Smoke;
    bool isCriticalDamage = false;
    engine::Ref<engine::GameObject> Chunk1;
    engine::Ref<engine::GameObject> Chunk2;
    engine::Ref<engine::GameObject> Chunk3;
    engine::Ref<engine::GameObject> Chunk4;
    engine::Ref<engine::GameObject> Chunk5;

    void Start() override;

    // Adds `score` units of damage (a share of totalHealthValue) and refreshes the panel.
    void increaseDamageScore(float score);

    // The manager on an object tagged "DamageManager": an active one first, else a hidden one
    // (the panel may be off screen while the vehicle is placed). Null when the scene has none.
    static DamageManager* FindInScene();

private:
    double Divisor();

    bool warnedDivisor_ = false;
};

}  // namespace zunk
