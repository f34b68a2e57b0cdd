/*
 * Each frame while controlled is on, SteerWheelControl takes the speed from RB, picks a new wobble
 * when its timer has run out, scales a speed-dependent range by the steering input and eases the
 * wheel towards the sum. The input comes from the level's selected vehicle, not from RB. oldAngle
 * carries the eased angle from one frame to the next.
 */
#include "garage/SteeringWheelRotation.h"

#include <algorithm>

#include "level/GameController.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/vehicle/CarController.h"

namespace zunk {
namespace {

constexpr float kKmhPerMps = 3.6f;
constexpr float kWobblePerKmh = 0.4f;   // degrees of wobble either way per km/h
constexpr float kWobbleHoldMin = 0.2f;  // s
constexpr float kWobbleHoldMax = 1.0f;
constexpr float kWheelTurnsPerSteerDegree = 10.0f;

// The clamp stops the result from overshooting `to`, even after a very long frame.
float Blend(float from, float to, float fraction) {
    return from + (to - from) * std::clamp(fraction, 0.0f, 1.0f);
}

}  // namespace

void SteeringWheelRotation::Start() {
    // The rest pose that each later turn is applied to.
    if (steerWheel) rot = steerWheel->localRotation();
}

void SteeringWheelRotation::Update() {
    if (controlled) SteerWheelControl();
}

void SteeringWheelRotation::SteerWheelControl() {
    const float dt = engine::Time::deltaTime();
    if (engine::Rigidbody* body = RB.get()) {
        speed = glm::length(body->velocity()) * kKmhPerMps;
        reportedNoBody_ = false;
    } else if (!reportedNoBody_) {
        // Logged once per loss: the flag is cleared as soon as a body is there again.
        engine::Log::Warning("SteeringWheelRotation on " + name() +
                             ": RB is not set; the car counts as standing");
        reportedNoBody_ = true;
        speed = 0.0f;
    }
    if (angleChangeTimer < 0.0f) {
        // Scaled by the speed at this moment and then held for 0.2 to 1 s: at 50 km/h the offset
        // lies within 20 degrees either way.
        steerwheelOffset = engine::Random::Range(-kWobblePerKmh, kWobblePerKmh) * speed;
        angleChangeTimer += engine::Random::Range(kWobbleHoldMin, kWobbleHoldMax);
    }
    // speed goes back to m/s here: 81 km/h is 22.5 m/s, half of the default 45, so the range is
    // halfway between 32 and 1, or 16.5 degrees.
    currentSteerAngle =
        Blend(lowSpeedSteerAngle, highSpeedSteerAngle, speed / kKmhPerMps / lowestSpeedAtSteer);
    currentSteerAngle *= SteeringInput();
    // timer is reset to 0 below, so it holds only this frame's share. With factor 1 and a 0.02 s
    // frame, a wheel at 0 with a target of 320 moves 6.4 degrees.
    timer += dt * steerWheelRotateFactor;
    newAngle = Blend(oldAngle, currentSteerAngle * kWheelTurnsPerSteerDegree + steerwheelOffset, timer);
    steerWheelAngle = newAngle;
    // Built from rot instead of the current rotation, so the angle is absolute and rounding does
    // not pile up.
    if (engine::Transform* wheel = steerWheel.get())
        wheel->SetLocalRotation(
            rot * glm::angleAxis(glm::radians(steerWheelAngle), engine::Vector3(0.0f, 1.0f, 0.0f)));
    oldAngle = steerWheelAngle;
    timer = 0.0f;
    angleChangeTimer -= dt;
}

// The level controller's chosen car steers the wheel; without one the wheel is let go.
float SteeringWheelRotation::SteeringInput() {
    GameController* level = GameController::Instance.get();
    engine::GameObject* vehicle = level ? level->selectedVehicle.get() : nullptr;
    engine::vehicle::CarController* car = steeredCar_.get();
    if (!vehicle) return 0.0f;
    // Also looks again while no car is held, so a CarController that appears later on the same
    // vehicle is found.
    if (steeredVehicle_.get() != vehicle || !car) {
        car = vehicle->GetComponent<engine::vehicle::CarController>();
        steeredVehicle_ = vehicle;
        steeredCar_ = car;
    }
    return car ? car->steerInput : 0.0f;
}

// rot is taken from the wheel when the component starts, so it is not in the table.
ENGINE_REFLECT(SteeringWheelRotation) {
    ENGINE_FIELD(angleChangeTimer);
    ENGINE_FIELD(steerwheelOffset);
    ENGINE_FIELD(lowestSpeedAtSteer);
    ENGINE_FIELD(currentSteerAngle);
    ENGINE_FIELD(steerWheelRotateFactor);
    ENGINE_FIELD(lowSpeedSteerAngle);
    ENGINE_FIELD(highSpeedSteerAngle);
    ENGINE_FIELD(speed);
    ENGINE_FIELD(timer);
    ENGINE_FIELD(oldAngle);
    ENGINE_FIELD(newAngle);
    ENGINE_FIELD(steerWheel);
    ENGINE_FIELD(controlled);
    ENGINE_FIELD(RB);
    ENGINE_METHOD(SteerWheelControl);
}

}  // namespace zunk
