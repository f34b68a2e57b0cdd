#pragma once
// A raycast vehicle's four wheels: built on a chassis body, then set and stepped once per fixed step.
#include <memory>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "platform/services/Math.h"
#include "platform/vehicle/DriveForces.h"

namespace engine::vehicle {

// The suspension and tyres, with settings already checked for range.
struct WheelTuning {
    float wheelRadius = 0.0f;            // m
    float suspensionRestLength = 0.0f;   // m
    float suspensionStiffness = 0.0f;    // N/m per kg of chassis
    float suspensionDamping = 0.0f;      // per kg of chassis, extending
    float suspensionCompression = 0.0f;  // per kg of chassis, compressing
    float frictionSlip = 0.0f;
    float rollInfluence = 0.0f;
    Vector3 wheels[kWheelCount];  // mount points, the chassis object's local space (m, unscaled)
};

// Front wheels steer; the chassis faces +z with +y up.
std::unique_ptr<btRaycastVehicle> BuildRaycastVehicle(btRigidBody& body, btVehicleRaycaster& rays,
                                                      const WheelTuning& tuning);

// Brings the tuning, the drive and the steering onto the wheels and steps the vehicle. `com` is the
// chassis' centre of mass in its object's space, which the mount points are measured from.
void DriveWheels(btRaycastVehicle& vehicle, btRigidBody& body, const WheelTuning& tuning, const Vector3& com,
                 const DriveForces& forces, float steerRadians, float dt);

// Air resistance, growing with the square of the speed (airDrag: N per (m/s)^2).
void ApplyAirDrag(btRigidBody& body, float airDrag, float dt);

}  // namespace engine::vehicle
