#pragma once
// The engine's car rebuilt on bare Bullet for a baseline: the same raycast vehicle (wheels, wheel
// raycaster, drive forces, steering and air drag) on the chassis' Bullet body, driven by the
// commands the engine's car was given, one per fixed step. The commands are recorded by
// CommandRecorder, which rides on the engine's car and passes its driver's commands on unchanged.
#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelRaycaster.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/DriveForces.h"
#include "platform/vehicle/RaycastWheels.h"
#include "platform/vehicle/SpeedUnits.h"
#include "platform/vehicle/VehicleInputSource.h"

namespace benchsupport {

// Outranks every other driver and hands on what the one it stands in for asks, noting it per
// physics step; steps in which the car read no driver have no entry.
class CommandRecorder final : public engine::vehicle::VehicleInputSource {
    ENGINE_COMPONENT(CommandRecorder, engine::vehicle::VehicleInputSource)
public:
    CommandRecorder() { priority = INT_MAX; }

    struct Entry {
        long long step;
        engine::vehicle::DriveCommand command;
    };
    std::vector<Entry> entries;

    engine::vehicle::DriveCommand ReadDrive(const engine::vehicle::CarController& car) override {
        engine::vehicle::VehicleInputSource* chosen = nullptr;
        gameObject().ForEachComponent<engine::vehicle::VehicleInputSource>([&](auto* source) {
            if (source != this && source->isActiveAndEnabled() &&
                (!chosen || source->priority > chosen->priority))
                chosen = source;
        });
        engine::vehicle::DriveCommand command;
        if (chosen) command = chosen->ReadDrive(car);
        entries.push_back({engine::physics::PhysicsWorld::Get().stepCount(), command});
        return command;
    }
};

// Each benchmark program includes this from its one source file.
ENGINE_REFLECT(CommandRecorder) {}

class BareCar {
public:
    // The car's settings are taken as they are (the scenes' own values are in range).
    BareCar(engine::vehicle::CarController& car, btRigidBody& chassis) : body_(chassis) {
        using namespace engine;
        drive_.driveType = car.driveType;
        drive_.engineRunning = car.engineRunning;
        drive_.motorForce = car.motorForce;
        drive_.enginePower = car.enginePower;
        drive_.topSpeed = car.topSpeed;
        drive_.reverseTopSpeed = car.reverseTopSpeed;
        drive_.brakeForce = car.brakeForce;
        drive_.handBrakeForce = car.handBrakeForce;
        drive_.rollingResistance = car.rollingResistance;
        drive_.engineBraking = car.engineBraking;
        wheels_.wheelRadius = car.wheelRadius;
        wheels_.suspensionRestLength = car.suspensionRestLength;
        wheels_.suspensionStiffness = car.suspensionStiffness;
        wheels_.suspensionDamping = car.suspensionDamping;
        wheels_.suspensionCompression = car.suspensionCompression;
        wheels_.frictionSlip = car.frictionSlip;
        wheels_.rollInfluence = car.rollInfluence;
        wheels_.wheels[0] = car.frontLeftWheelPosition;
        wheels_.wheels[1] = car.frontRightWheelPosition;
        wheels_.wheels[2] = car.rearLeftWheelPosition;
        wheels_.wheels[3] = car.rearRightWheelPosition;
        airDrag_ = car.airDrag;
        steerSpeed_ = car.steerSpeed;
        steerInput_ = car.steerInput;
        com_ = car.GetComponent<Rigidbody>()->centerOfMass;
        car_ = &car;
        rays_.physics = &physics::PhysicsWorld::Get();
        rays_.self = &chassis;
        rays_.root = &car.transform();
        vehicle_ = vehicle::BuildRaycastVehicle(chassis, rays_, wheels_);
    }

    // One fixed step's drive, before the world's step.
    void Drive(btCollisionWorld& world, const engine::vehicle::DriveCommand& command, float dt) {
        using namespace engine::vehicle;
        const float forward =
            body_.getLinearVelocity().dot(body_.getWorldTransform().getBasis().getColumn(2));
        const DriveForces forces = ComputeDriveForces(drive_, command, forward);
        const float step = steerSpeed_ * dt;
        steerInput_ =
            std::clamp(steerInput_ + std::clamp(command.steer - steerInput_, -step, step), -1.0f, 1.0f);
        const float steerDegrees = steerInput_ * car_->MaxSteerAngleAt(std::abs(forward) * kKmhPerMps);
        rays_.world = &world;
        DriveWheels(*vehicle_, body_, wheels_, com_, forces, steerDegrees * engine::math_detail::kDegToRad,
                    dt);
        rays_.world = nullptr;
        ApplyAirDrag(body_, airDrag_, dt);
    }

private:
    btRigidBody& body_;
    const engine::vehicle::CarController* car_ = nullptr;
    engine::vehicle::DriveTuning drive_;
    engine::vehicle::WheelTuning wheels_;
    engine::physics::WheelRaycaster rays_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    engine::Vector3 com_{0.0f};
    float airDrag_ = 0.0f;
    float steerSpeed_ = 0.0f;
    float steerInput_ = 0.0f;
};

}  // namespace benchsupport
