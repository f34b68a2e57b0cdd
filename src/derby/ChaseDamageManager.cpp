/*
 * Tracks the health of a chase car and plays out its wreck through delayed calls. carDamaged is
 * the way in: it lowers the health, updates the bar and, the first time nothing is left, calls
 * carDead and queues LevelCompletedNow. From there ShowDeadCar stops the wreck, while
 * LevelCompletedNow queues LevelCompleted, which removes the player's vehicle. ScaledJointDamage
 * stands apart and works out the cost of a joint break.
 */
#include "derby/ChaseDamageManager.h"

#include <climits>
#include <cmath>

#include "platform/services/Log.h"
#include "platform/vehicle/AIDriver.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleManager.h"

namespace zunk {

ENGINE_REFLECT(ChaseDamageManager) {
    ENGINE_FIELD(healthSlider);
    ENGINE_FIELD(totalHealthValue);
    ENGINE_FIELD(flag);
    ENGINE_FIELD(Smoke);
    ENGINE_FIELD(Canvas);
    ENGINE_FIELD(isDead);
    ENGINE_METHOD(carDamaged);
    // Invoke names this method and the next two as text, so the names there and here have to
    // change together.
    ENGINE_METHOD(ShowDeadCar);
    ENGINE_METHOD(LevelCompletedNow);
    ENGINE_METHOD(LevelCompleted);
}

void ChaseDamageManager::Start() {
    if (engine::GameObject* smoke = Smoke.get()) smoke->SetActive(false);
}

void ChaseDamageManager::carDamaged(int damageValue) {
    // Parts keep breaking off a wreck: the health saturates rather than wrapping round to full.
    const long long left = static_cast<long long>(totalHealthValue) - damageValue;
    // The wider type keeps the subtraction from overflowing: INT_MIN less 1 is held at INT_MIN.
    totalHealthValue = static_cast<int>(std::clamp<long long>(left, INT_MIN, INT_MAX));
    // The bar is optional and health counts without it. With 70 left it shows 0.7.
    if (engine::Slider* bar = healthSlider.get())
        bar->value = static_cast<float>(totalHealthValue) / static_cast<float>(kFullHealth);
    // The flag lets the wreck start only once. From 100, hits of 60 and 50 leave -10 and start it;
    // a further 20 leaves -30 and queues nothing.
    if (totalHealthValue <= 0 && flag) {
        flag = false;
        carDead();
        Invoke("LevelCompletedNow", kLevelCompletedNowDelay);
    }
}

// An override has to call this or do the same work itself, because carDamaged neither sets isDead
// nor queues ShowDeadCar.
void ChaseDamageManager::carDead() {
    Invoke("ShowDeadCar", kShowDeadCarDelay);
    isDead = true;
    engine::Log::Info("Car is Dead Nowwwwwwwwwww.........");
}

void ChaseDamageManager::ShowDeadCar() {
    if (engine::GameObject* smoke = Smoke.get()) smoke->SetActive(true);
    // The driver is switched off before the speed is cleared, so it does not set the car moving
    // again.
    if (auto* driver = GetComponent<engine::vehicle::AIDriver>()) driver->SetEnabled(false);
    if (auto* car = GetComponent<engine::vehicle::CarController>()) {
        car->speed = 0.0f;
        car->engineRunning = false;
    } else {
        engine::Log::Warning("ChaseDamageManager on " + name() + " has no car controller to stop");
    }
    if (engine::GameObject* canvas = Canvas.get()) canvas->SetActive(false);
}

void ChaseDamageManager::LevelCompletedNow() {
    // The two waits add up, 1 s and then 5 s, so the vehicle goes one second after ShowDeadCar.
    Invoke("LevelCompleted", kLevelCompletedDelay);
}

// The level controller makes the vehicle it keeps the scene's active vehicle.
void ChaseDamageManager::LevelCompleted() {
    engine::vehicle::CarController* player = engine::vehicle::VehicleManager::ActiveVehicle();
    if (!player) {
        engine::Log::Warning("ChaseDamageManager on " + name() + ": no player vehicle left to remove");
        return;
    }
    engine::Destroy(&player->gameObject());
}

std::optional<int> ScaledJointDamage(int jointDamage, float strength, const std::string& where) {
    // NaN compares false with both limits, so the finite test is what stops it from reaching
    // lround.
    if (!std::isfinite(strength) || strength < kMinDamageStrength || strength > kMaxDamageStrength) {
        engine::Log::Error(where + ": damage strength " + engine::FormatFloat(strength) +
                           " is not a number from " + engine::FormatFloat(kMinDamageStrength) + " to " +
                           engine::FormatFloat(kMaxDamageStrength) + "; it is refused");
        return std::nullopt;
    }
    // Halves round away from zero: 5 at strength 0.5 is 2.5 and costs 3, while 4 at 0.1 is 0.4 and
    // costs nothing.
    return static_cast<int>(std::lround(static_cast<double>(jointDamage) * strength));
}

}  // namespace zunk
