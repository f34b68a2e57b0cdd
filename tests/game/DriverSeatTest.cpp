/*
 * Builds the gameplay scene for two stored choices of character and vehicle and checks that the
 * right driver ends up in the right car. The choice travels through the preferences, which are
 * written before the scene is built, and the result is read back from the GameController's
 * selected vehicle. From that car the test follows the links to the placed driver, the effect's
 * mesh list and the steering wheel's rigidbody. Each case gets a fresh runtime, while the log
 * capture spans both.
 */
#include <gtest/gtest.h>

#include "derby/VehicleEffect.h"
#include "game/scenes/SceneBuilders.h"
#include "garage/DynamicDriver.h"
#include "garage/SteeringWheelRotation.h"
#include "level/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/Log.h"
#include "support/FreshRuntime.h"

namespace {

using engine::GameObject;

class DriverSeatTest : public testsupport::FreshRuntimeTest {
protected:
    DriverSeatTest() : FreshRuntimeTest("driverseat") {}
    engine::LogCapture log;
};

// The chosen character drives the chosen car, drawn above its open body so the player sees them.
TEST_F(DriverSeatTest, TheChosenDriverSitsInTheChosenCarAndShowsAboveItsBody) {
    struct Case {
        int character;
        int vehicle;
    };
    // The second pair uses different numbers for character and vehicle, so mixing up the two keys
    // would show.
    for (const Case c : {Case{0, 0}, Case{2, 3}}) {
        engine::PlayerPrefs::SetInt("SelectedCharacter", c.character);
        engine::PlayerPrefs::SetInt("SelectedVehicleNum", c.vehicle);
        // The old runtime is destroyed first; assigning the new one directly would construct it
        // while the old one still existed.
        rt.reset();
        rt = std::make_unique<engine::Runtime>();
        zunk::scenes::BuildGameplay();
        rt->RunFrames(2);
        GameObject* car = zunk::GameController::Instance->selectedVehicle.get();
        ASSERT_NE(car, nullptr);
        auto* driver = car->GetComponent<zunk::DynamicDriver>();
        ASSERT_NE(driver, nullptr);
        GameObject* placed = driver->DriverInstance.get();
        ASSERT_NE(placed, nullptr) << c.vehicle;
        EXPECT_EQ(placed->name, "Driver" + std::to_string(c.character));
        EXPECT_TRUE(placed->transform().IsChildOf(car->transform()));
        EXPECT_EQ(car->GetComponent<zunk::VehicleEffect>()->Meshes[2].get(), placed);
        auto* wheel = placed->GetComponentInChildren<zunk::SteeringWheelRotation>(true);
        ASSERT_NE(wheel, nullptr);
        EXPECT_EQ(wheel->RB.get(), car->GetComponent<engine::Rigidbody>());

        auto* box = car->GetComponent<engine::BoxCollider>();
        // The top of the box is its centre plus half its height, taken to world space: a centre at
        // y 0.5 with height 1 gives a local top of 1.0 before the car's transform is applied.
        const float roof =
            car->transform()
                .TransformPoint(box->center() + engine::Vector3(0.0f, box->size().y * 0.5f, 0.0f))
                .y;
        const GameObject* head = &placed->transform().Find("Body/Head")->gameObject();
        EXPECT_GT(head->transform().position().y, roof + 0.3f) << "the head shows above the body";
        EXPECT_NE(head->GetComponent<engine::MeshRenderer>(), nullptr);
        EXPECT_EQ(log.Count("DynamicDriver"), 0);
    }
}

}  // namespace
