#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Input.h"
#include "platform/vehicle/AIDriver.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarInput.h"
#include "platform/vehicle/VehicleInputSource.h"
#include "platform/vehicle/VehicleManager.h"

namespace vehtest {

// A driver whose command the test sets directly.
class ScriptedDriver : public engine::vehicle::VehicleInputSource {
    ENGINE_COMPONENT(ScriptedDriver, engine::vehicle::VehicleInputSource)
public:
    engine::vehicle::DriveCommand command;
    int reads = 0;
    engine::vehicle::DriveCommand ReadDrive(const engine::vehicle::CarController&) override {
        ++reads;
        return command;
    }
};

struct CarOptions {
    engine::Vector3 position{0.0f, 0.1f, 0.0f};
    float yaw = 0.0f;  // degrees; 0 faces +z
    bool keyboard = false;
    bool scripted = true;
    bool wheelObjects = false;
};

// A fresh runtime per test on a flat static ground, class-wide state at its process-start values.
class VehicleTest : public ::testing::Test {
protected:
    VehicleTest();
    ~VehicleTest() override;

    // A 2 km square slab whose top is at y = 0.
    engine::GameObject* Ground();
    // A 1200 kg car laid out as the controller's defaults expect, resting on the ground.
    engine::vehicle::CarController* Car(const std::string& name = "car", CarOptions options = {});
    ScriptedDriver& Driver(engine::vehicle::CarController& car) {
        return *car.GetComponent<ScriptedDriver>();
    }

    void Seconds(double seconds) { rt->RunFor(seconds); }
    // Runs frames until `done` holds or `timeout` seconds have passed; returns the seconds it took,
    // or a negative number on time-out.
    double RunUntil(const std::function<bool()>& done, double timeout);
    // Runs `seconds`, calling `each` after every frame.
    void RunWatching(double seconds, const std::function<void()>& each);

    std::unique_ptr<engine::Runtime> rt;
};

float Heading(const engine::Transform& t);  // degrees clockwise from +z seen from above, -180..180

}  // namespace vehtest
