#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/services/Math.h"
#include "platform/vehicle/DriveForces.h"
#include "platform/vehicle/VehicleInputSource.h"

namespace engine {
class Rigidbody;
}

namespace engine::vehicle {

ENGINE_ENUM(TurnIndicator, int, Off = 0, Left = 1, Right = 2, All = 3)

// A four-wheeled car on Bullet's raycast vehicle. It goes on an object with a Rigidbody (the
// chassis) and its collider; the chassis faces +z with +y up. Each wheel is a suspension ray
// hanging straight down from its mount point. The defaults suit a 1200 kg body whose collider
// clears the ground by about half a metre with the object's origin at ground level.
//
// It drives in the fixed steps, so it follows the time scale. Its driver is the enabled
// VehicleInputSource on the same object with the highest priority (keyboard, AI, script).
class CarController final : public Component {
    ENGINE_COMPONENT(CarController, Component)
public:
    CarController();
    ~CarController() override;

    // Suspension mount points in the object's local space (metres, unscaled).
    Vector3 frontLeftWheelPosition{-0.8f, 0.5f, 1.35f};
    Vector3 frontRightWheelPosition{0.8f, 0.5f, 1.35f};
    Vector3 rearLeftWheelPosition{-0.8f, 0.5f, -1.3f};
    Vector3 rearRightWheelPosition{0.8f, 0.5f, -1.3f};
    // Optional objects that show the wheels (without colliders): placed at the wheel centres,
    // steered and spun every frame.
    Ref<Transform> frontLeftWheelTransform;
    Ref<Transform> frontRightWheelTransform;
    Ref<Transform> rearLeftWheelTransform;
    Ref<Transform> rearRightWheelTransform;

    float wheelRadius = 0.35f;          // m
    float suspensionRestLength = 0.3f;  // m
    // Spring rate per kilogram of chassis (N/m per kg); 20 sinks the car about 12 cm.
    float suspensionStiffness = 20.0f;
    // Damper rates per kilogram of chassis, extending and compressing.
    float suspensionDamping = 3.5f;
    float suspensionCompression = 2.5f;
    // Tyre grip: the most a wheel can push, as a multiple of the load on it.
    float frictionSlip = 1.8f;
    // How much of the tyres' side force rolls the body (0 none, 1 all of it).
    float rollInfluence = 0.1f;

    DriveType driveType = DriveType::FrontWheelDrive;
    float motorForce = 6500.0f;                 // N at the driven wheels, full throttle, pulling away
    float enginePower = 130.0f;                 // kW; above about 70 km/h it limits the drive force
    float topSpeed = 180.0f;                    // km/h; the drive fades out as the car reaches it
    float reverseTopSpeed = 30.0f;              // km/h
    float brakeForce = 10000.0f;                // N over all wheels, full brake
    float handBrakeForce = 8000.0f;             // N on the rear wheels
    float rollingResistance = 300.0f;           // N, tyres and drivetrain
    float engineBraking = 1800.0f;              // N while the engine runs and the throttle is released
    float airDrag = 0.4f;                       // N per (m/s)^2
    float maxSteerAngle = 35.0f;                // degrees at standstill
    float highSpeedSteerAngle = 6.0f;           // degrees at highSpeedSteerAngleAtSpeed and above
    float highSpeedSteerAngleAtSpeed = 150.0f;  // km/h
    float steerSpeed = 4.0f;                    // steering input units per second the wheels can turn

    // Off: the driver's input is ignored and the car rolls free.
    bool canControl = true;
    // Off: no drive force and no engine braking; brakes and steering still work.
    bool engineRunning = true;

    // Read-outs, brought up to date every fixed step and every frame.
    float speed = 0.0f;           // km/h, the magnitude of the forward velocity
    float steerInput = 0.0f;      // -1..1, the steering the wheels follow
    float throttleInput = 0.0f;   // -1..1 as the driver gives it
    float brakeInput = 0.0f;      // 0..1, the brake applied (the pedal, or a negative throttle)
    float handBrakeInput = 0.0f;  // 0..1
    float steerAngle = 0.0f;      // degrees the front wheels are turned
    bool reversing = false;       // in reverse gear
    int groundedWheels = 0;

    // Turn indicator; the timer runs through the one-second blink cycle while it is on.
    TurnIndicator indicator = TurnIndicator::Off;
    float indicatorTimer = 0.0f;                    // s
    static constexpr float kIndicatorCycle = 1.0f;  // s

    void StartEngine();
    void StopEngine();
    void SetIndicator(TurnIndicator state);
    // Switches to `state`, or off when it is already on.
    void ToggleIndicator(TurnIndicator state);
    void IndicatorLeft() { SetIndicator(TurnIndicator::Left); }
    void IndicatorRight() { SetIndicator(TurnIndicator::Right); }
    void IndicatorOff() { SetIndicator(TurnIndicator::Off); }
    bool leftIndicatorOn() const;
    bool rightIndicatorOn() const;
    // The lamps are lit in the first half of the cycle.
    bool indicatorLampLit() const;
    // Makes this the scene's active player vehicle (VehicleManager).
    void MakeActiveVehicle();

    // Metres per second along the chassis' forward axis; negative while rolling backwards.
    float ForwardSpeed() const;
    // The steering range at the given speed (km/h), narrowing from maxSteerAngle.
    float MaxSteerAngleAt(float speedKmh) const;
    static constexpr int kWheelCount = vehicle::kWheelCount;
    // World centre of a wheel as the suspension holds it; the mount point while not simulated.
    Vector3 WheelCenter(int wheel) const;
    bool WheelGrounded(int wheel) const;
    // Whether the raycast vehicle is running on the chassis body.
    bool simulated() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void Update() override;

private:
    struct Chassis;
    struct Tuning;

    Rigidbody* Body() const;
    bool EnsureVehicle(Rigidbody& rb);
    void ReleaseVehicle();
    void CheckSettings();
    DriveCommand ReadDriver();
    void Drive(const DriveCommand& command, float dt);
    void RefreshReadouts();
    void PlaceWheelObjects();
    Vector3 WheelCenter(int wheel, bool live) const;  // `live`: simulated(), already asked

    // The raycast vehicle, and the settings it runs on: the last usable value of each field, so
    // a bad value is reported once and the good one stands in until it is mended.
    std::unique_ptr<Chassis> chassis_;
    mutable Ref<Rigidbody> body_;  // Body()'s last find
    unsigned long long warned_ = 0;
    bool warnedNoBody_ = false;
    bool warnedKinematic_ = false;
    bool warnedDriver_ = false;
    unsigned warnedWheelObject_ = 0;
};

}  // namespace engine::vehicle
