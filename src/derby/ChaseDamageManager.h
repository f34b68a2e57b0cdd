#pragma once
#include <optional>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Slider.h"

namespace zunk {

// The health of an opponent's car in a chase: every joint that breaks on it takes health, and
// once none is left the car is wrecked. The wreck runs on delayed calls of scaled time: at once
// the log line, after 5 s the smoke and the car stops, after 6 s the player's vehicle leaves the
// scene (the chase is over).
class ChaseDamageManager : public engine::Component {
    ENGINE_COMPONENT(ChaseDamageManager, engine::Component)
public:
    static constexpr float kLevelCompletedNowDelay = 1.0f;  // s of scaled time after the wreck
    static constexpr float kShowDeadCarDelay = 5.0f;        // s of scaled time after the wreck
    static constexpr float kLevelCompletedDelay = 5.0f;     // s of scaled time after LevelCompletedNow
    static constexpr int kFullHealth = 100;                 // the bar shows health / kFullHealth

    engine::Ref<engine::Slider> healthSlider;
    // What is left; it may go below 0 as parts keep breaking after the wreck.
    int totalHealthValue = kFullHealth;
    // True until the car is wrecked.
    bool flag = true;
    engine::Ref<engine::GameObject> Smoke;
    // The canvas that holds the health bar.
    engine::Ref<engine::GameObject> Canvas;
    bool isDead = false;

    void Start() override;

    virtual void carDamaged(int damageValue);

    // Delayed-call targets of the wreck.
    void ShowDeadCar();
    void LevelCompletedNow();
    void LevelCompleted();

protected:
    virtual void carDead();
};

// The health a joint break takes once scaled by a damage strength (a stored choice): nullopt,
// with an error naming `where`, for a strength that is not a finite number from kMin to kMax.
inline constexpr float kMinDamageStrength = 0.1f;
inline constexpr float kMaxDamageStrength = 10.0f;
std::optional<int> ScaledJointDamage(int jointDamage, float strength, const std::string& where);

}  // namespace zunk
