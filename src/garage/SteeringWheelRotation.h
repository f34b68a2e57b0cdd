#pragma once
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace engine::vehicle {
class CarController;
}

namespace zunk {

// Turns the driver's steering wheel after the player vehicle's steering input: a wide range at
// standstill narrowing with speed, a random wobble that grows with speed, and an easing that
// closes part of the gap to the target every frame.
class SteeringWheelRotation : public engine::Component {
    ENGINE_COMPONENT(SteeringWheelRotation, engine::Component)
public:
    float angleChangeTimer = 0.0f;     // s until the wobble changes
    float steerwheelOffset = 0.0f;     // degrees of wobble
    float lowestSpeedAtSteer = 45.0f;  // m/s at which the range has narrowed to highSpeedSteerAngle
    float currentSteerAngle = 0.0f;
    float steerWheelRotateFactor = 1.0f;  // share of the gap closed per second
    float lowSpeedSteerAngle = 32.0f;
    float highSpeedSteerAngle = 1.0f;
    float speed = 0.0f;  // km/h
    float timer = 0.0f;
    float oldAngle = 0.0f;
    float newAngle = 0.0f;
    float steerWheelAngle = 0.0f;  // degrees about the wheel's own y axis
    engine::Ref<engine::Transform> steerWheel;
    engine::Quaternion rot{1.0f, 0.0f, 0.0f, 0.0f};  // the wheel's local rotation at start
    bool controlled = true;
    engine::Ref<engine::Rigidbody> RB;

    void Start() override;
    void Update() override;

    void SteerWheelControl();

private:
    float SteeringInput();
    bool reportedNoBody_ = false;
    // The car the input was last read from, looked up again only when the chosen vehicle changes.
    engine::Ref<engine::GameObject> steeredVehicle_;
    engine::Ref<engine::vehicle::CarController> steeredCar_;
};

}  // namespace zunk
