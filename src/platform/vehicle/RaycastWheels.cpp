#include "platform/vehicle/RaycastWheels.h"

#include <cmath>

#include "platform/physics/BulletMath.h"

namespace engine::vehicle {

namespace {

// The strongest push a spring may give, in multiples of the chassis' weight per wheel: enough
// for a hard landing, short of launching the car.
constexpr float kMaxSuspensionForceInWeights = 3.0f;
constexpr float kGravity = 9.81f;

}  // namespace

std::unique_ptr<btRaycastVehicle> BuildRaycastVehicle(btRigidBody& body, btVehicleRaycaster& rays,
                                                      const WheelTuning& t) {
    btRaycastVehicle::btVehicleTuning tuning;
    auto vehicle = std::make_unique<btRaycastVehicle>(tuning, &body, &rays);
    vehicle->setCoordinateSystem(0, 1, 2);
    for (int w = 0; w < kWheelCount; ++w) {
        // An axle along -x makes the wheel's forward +z, so a positive steering angle turns right.
        vehicle->addWheel(physics::ToBullet(t.wheels[w]), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                          t.suspensionRestLength, t.wheelRadius, tuning, w < kFrontWheels);
    }
    vehicle->resetSuspension();
    return vehicle;
}

void DriveWheels(btRaycastVehicle& vehicle, btRigidBody& body, const WheelTuning& t, const Vector3& com,
                 const DriveForces& forces, float steerRadians, float dt) {
    const float mass = body.getInvMass() > 0 ? 1.0f / body.getInvMass() : 0.0f;
    for (int w = 0; w < kWheelCount; ++w) {
        btWheelInfo& wheel = vehicle.getWheelInfo(w);
        const bool front = w < kFrontWheels;
        wheel.m_chassisConnectionPointCS = physics::ToBullet(t.wheels[w] - com);
        wheel.m_suspensionRestLength1 = t.suspensionRestLength;
        wheel.m_maxSuspensionTravelCm = t.suspensionRestLength * 100.0f;
        wheel.m_wheelsRadius = t.wheelRadius;
        wheel.m_suspensionStiffness = t.suspensionStiffness;
        wheel.m_wheelsDampingRelaxation = t.suspensionDamping;
        wheel.m_wheelsDampingCompression = t.suspensionCompression;
        wheel.m_frictionSlip = t.frictionSlip;
        wheel.m_rollInfluence = t.rollInfluence;
        wheel.m_maxSuspensionForce = mass * kGravity * kMaxSuspensionForceInWeights;
        wheel.m_steering = front ? steerRadians : 0.0f;

        wheel.m_engineForce = forces.engineForce[w];
        // Bullet's brake is the largest impulse per step that opposes the wheel's rolling.
        wheel.m_brake = forces.brakeNewtons[w] * dt;
    }
    vehicle.updateVehicle(dt);
    for (int w = 0; w < kWheelCount; ++w) {
        btWheelInfo& wheel = vehicle.getWheelInfo(w);
        wheel.m_rotation = std::fmod(wheel.m_rotation, SIMD_2_PI);
    }
}

void ApplyAirDrag(btRigidBody& body, float airDrag, float dt) {
    const btVector3 velocity = body.getLinearVelocity();
    const btScalar airSpeed = velocity.length();
    if (airDrag > 0.0f && airSpeed > 0) body.applyCentralImpulse(-velocity * (airDrag * airSpeed * dt));
}

}  // namespace engine::vehicle
