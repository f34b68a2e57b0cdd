/*
 * Checks the moving and painted parts of a car: the showroom car's stored paint and turntable, the
 * spinning tyre, and the driver's steering wheel. Each fixture builds a small car by hand, and the
 * tests then let simulated time pass and compare colours, rotations and angles with worked values.
 * SteeringWheelTest extends the showroom fixture with a player car whose own controllers are
 * switched off, so that the tests alone decide steering input and speed. Most checks depend on how
 * many frames have run, so the steps between two checks are part of what is tested.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "garage/SteeringWheelRotation.h"
#include "garage/TyreSpin.h"
#include "garage/VehicleController.h"
#include "level/GameController.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/services/Log.h"
#include "platform/vehicle/CarController.h"
#include "support/FreshRuntime.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// Differs from every colour a code can give, so finding it on the body means that no stored choice
// was painted over it.
constexpr Color kOwnPaint{0.2f, 0.4f, 0.6f, 1.0f};

class VehicleAppearanceTest : public testsupport::FreshRuntimeTest {
protected:
    VehicleAppearanceTest() : FreshRuntimeTest("garage") {}

    // A showroom car at (3, 0, -2) facing 30 degrees, its body drawn on its first child.
    zunk::VehicleController* ShowroomCar(int carId = 4) {
        GameObject* car = GameObject::Create("ShowroomCar");
        car->transform().SetPosition(Vector3(3.0f, 0.0f, -2.0f));
        car->transform().SetEulerAngles(Vector3(0.0f, 30.0f, 0.0f));
        GameObject* body = GameObject::Create("Body", &car->transform());
        auto* renderer = body->AddComponent<engine::MeshRenderer>();
        renderer->mesh = engine::PrimitiveMesh(engine::PrimitiveType::Box);
        renderer->material = std::make_shared<engine::Material>("ShowroomPaint", kOwnPaint);
        // A plain view of the material that the renderer's shared pointer owns. It allows the
        // tests to read and change the very paint the controller works on.
        paint = renderer->material.get();
        auto* controller = car->AddComponent<zunk::VehicleController>();
        // Set before the caller runs the first frame, because the key of the stored colour,
        // "CarColor" plus this number, depends on it.
        controller->CarId = carId;
        return controller;
    }

    // Points to the paint of the latest ShowroomCar. It goes stale when that car is destroyed and
    // is valid again after the next call.
    engine::Material* paint = nullptr;
    engine::LogCapture log;
};

TEST_F(VehicleAppearanceTest, TheStoredColourCodePaintsTheBodyHalfASecondAfterStart) {
    struct Case {
        const char* label;
        int code;  // -100: no key
        Color expected;
    };
    // Codes 0 and a missing key lead back to the car's own colour, 1 to 9 each name a colour, and
    // anything else leaves the paint as it is at that moment. The last two rows therefore expect
    // the overpainted colour and not the original one.
    const Case cases[] = {
        {"no key: its own colour", -100, kOwnPaint},
        {"0: its own colour", 0, kOwnPaint},
        {"1 green", 1, {0, 1, 0, 1}},
        {"2 blue", 2, {0, 0, 1, 1}},
        {"3 white", 3, {1, 1, 1, 1}},
        {"4 red", 4, {1, 0, 0, 1}},
        {"5 yellow", 5, {1.0f, 0.92156863f, 0.015686275f, 1.0f}},
        {"6 cyan", 6, {0, 1, 1, 1}},
        {"7 magenta", 7, {1, 0, 1, 1}},
        {"8 grey", 8, {0.5f, 0.5f, 0.5f, 1}},
        {"9 black", 9, {0, 0, 0, 1}},
        {"12 is no colour: the paint stays", 12, {0.9f, 0.8f, 0.7f, 1}},
        {"-1 is no colour either", -1, {0.9f, 0.8f, 0.7f, 1}},
    };
    // The first case uses car 11, the second car 12 and so on. The case without a key has to stay
    // first: each round also stores a colour for the following car, and only a case with a code of
    // its own overwrites that.
    int carId = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ++carId;
        if (c.code != -100) engine::PlayerPrefs::SetInt("CarColor" + std::to_string(carId), c.code);
        // White for the neighbouring car, so a controller that read the key one number too high
        // would be noticed.
        engine::PlayerPrefs::SetInt("CarColor" + std::to_string(carId + 1), 3);  // the next car's choice
        zunk::VehicleController* car = ShowroomCar(carId);
        rt->Step();
        EXPECT_EQ(car->DefaultCarColor, kOwnPaint);
        // The controller must hold the renderer's own material; painting a copy would not change
        // the body that is drawn.
        EXPECT_EQ(car->CarMaterial.get(), paint);
        // The original colour must already have been remembered by now, since codes 0 and none are
        // expected to restore it from DefaultCarColor.
        paint->color = {0.9f, 0.8f, 0.7f, 1.0f};  // painted over before the stored choice is applied
        // One step and 0.4 seconds fall short of the half second, and the 0.2 seconds further down
        // carry the clock past it, to a little over 0.6.
        rt->RunFor(0.4);
        EXPECT_EQ(paint->color, Color(0.9f, 0.8f, 0.7f, 1.0f)) << "not before half a second";
        rt->RunFor(0.2);
        EXPECT_NEAR(paint->color.r, c.expected.r, 1e-6f);
        EXPECT_NEAR(paint->color.g, c.expected.g, 1e-6f);
        EXPECT_NEAR(paint->color.b, c.expected.b, 1e-6f);
        EXPECT_EQ(paint->color.a, c.expected.a);
        // The car is removed and a frame is run before the next case, so two showroom cars never
        // stand in the scene together.
        engine::Destroy(&car->gameObject());
        rt->Step();
    }
}

TEST_F(VehicleAppearanceTest, TheTurntableSpinsOnlyWhileItsFlagIsSetAndTheStartPoseIsKept) {
    zunk::VehicleController* car = ShowroomCar();
    rt->Step();
    EXPECT_NEAR(glm::distance(car->CarPosition, Vector3(3.0f, 0.0f, -2.0f)), 0.0f, 1e-5f);
    EXPECT_NEAR(car->CarRotation.y, 30.0f, 1e-3f);
    // The car faces about 30 degrees here and about 80 a second later. The heading does not pass
    // 360 on the way, so a plain difference is enough.
    const float before = car->transform().eulerAngles().y;
    rt->RunFor(1.0);
    EXPECT_NEAR(car->transform().eulerAngles().y - before, 50.0f, 0.5f) << "50 degrees a second";
    car->y = 0.0f;
    const engine::Quaternion held = car->transform().rotation();
    rt->RunFor(1.0);
    EXPECT_EQ(car->transform().rotation(), held) << "with y at 0 the car stands still";
    EXPECT_NEAR(glm::distance(car->transform().position(), Vector3(3.0f, 0.0f, -2.0f)), 0.0f, 1e-5f);

    // ResetFun is expected to lay the car at -90 degrees about x, which reads as 270 here, and to
    // take its heading from `angle`. The remainder for z makes a reading of 360 count as 0.
    car->angle = 45.0f;
    car->ResetFun();
    const Vector3 euler = car->transform().eulerAngles();
    EXPECT_NEAR(euler.x, 270.0f, 1e-2f);
    EXPECT_NEAR(euler.y, 45.0f, 1e-2f);
    EXPECT_NEAR(std::fmod(euler.z + 360.0f, 360.0f), 0.0f, 1e-2f);
}

TEST_F(VehicleAppearanceTest, APaintSlotTheBodyDoesNotHaveIsReportedAndNothingIsPainted) {
    engine::PlayerPrefs::SetInt("CarColor4", 4);
    zunk::VehicleController* car = ShowroomCar();
    // The body has a single material, so slot 0 is the only one and 1 is the first number past the
    // end. A colour is stored as well, so the unpainted body is not just a car without a choice.
    car->matIndex = 1;
    rt->RunFor(1.0);
    EXPECT_EQ(paint->color, kOwnPaint);
    EXPECT_TRUE(log.Contains("has no material number 1"));
    car->UpdatingColor(3, Color::green(), 3);  // no material: nothing to paint, no crash
}

TEST_F(VehicleAppearanceTest, UpdatingColorPaintsOnlyTheMatchingChoice) {
    zunk::VehicleController* car = ShowroomCar();
    rt->Step();
    // The first number is compared with the last: 2 against 3 leaves the paint alone, 3 against 3
    // applies the colour.
    car->UpdatingColor(2, Color::green(), 3);
    EXPECT_EQ(paint->color, kOwnPaint);
    car->UpdatingColor(3, Color::green(), 3);
    EXPECT_EQ(paint->color, Color::green());
}

TEST_F(VehicleAppearanceTest, TyreSpinTurnsAtItsOwnRateAboutItsOwnAxes) {
    auto* tyre = GameObject::Create("Tyre")->AddComponent<zunk::TyreSpin>();
    rt->RunFor(1.0);
    EXPECT_EQ(tyre->transform().localRotation(), engine::Quaternion(1, 0, 0, 0)) << "no axis, no turn";
    tyre->x = 1.0f;
    tyre->speed = 90.0f;
    rt->RunFor(1.0);
    // A quarter turn about x takes (0, 1, 0) to (0, 0, 1). Looking at z checks the direction as
    // well as the amount, as a turn the other way would give -1.
    const Vector3 up = tyre->transform().rotation() * Vector3(0, 1, 0);
    EXPECT_NEAR(up.z, 1.0f, 1e-3f) << "a quarter turn about x in one second";
    // With a time scale of 0 the frames still run but game time does not advance, so a spin
    // measured in game time adds nothing.
    engine::Time::SetTimeScale(0.0f);
    const engine::Quaternion held = tyre->transform().rotation();
    rt->RunFor(1.0);
    EXPECT_EQ(tyre->transform().rotation(), held) << "a paused game holds it";
}

// The driver's wheel in a car the level controller has chosen; the car's controller is switched
// off so the steering read-out stays as the test sets it.
class SteeringWheelTest : public VehicleAppearanceTest {
protected:
    void SetUp() override {
        // Has to come first, because it starts the runtime in which the objects below are created.
        VehicleAppearanceTest::SetUp();
        GameObject* carObject = GameObject::Create("PlayerCar");
        body = carObject->AddComponent<engine::Rigidbody>();
        // A falling body would gain speed, and speed both narrows the steering range and brings in
        // the wobble. Without gravity the car really stands still in the standstill tests.
        body->useGravity = false;
        car = carObject->AddComponent<engine::vehicle::CarController>();
        car->SetEnabled(false);
        level = GameObject::Create("GameController")->AddComponent<zunk::GameController>();
        // Needed only as the holder of the chosen car, so its own frame code is kept from running.
        level->SetEnabled(false);
        level->selectedVehicle = carObject;
        GameObject* driver = GameObject::Create("Driver", &carObject->transform());
        GameObject* wheelObject = GameObject::Create("SteeringWheel", &driver->transform());
        wheelObject->transform().SetLocalEulerAngles(Vector3(-20.0f, 0.0f, 0.0f));  // tilted to the driver
        wheel = &wheelObject->transform();
        steering = driver->AddComponent<zunk::SteeringWheelRotation>();
        steering->steerWheel = wheel;
        steering->RB = body;
        // Closes the whole gap every frame, so the angle shows the target.
        steering->steerWheelRotateFactor = 1000.0f;
    }
    // Whether the wheel stands turned by `degrees` about its own axis from its rest pose.
    bool WheelTurnedBy(float degrees) const {
        // The rest pose stands on the left, so the turn is made about the wheel's own tilted axis;
        // the other order would turn it about the parent's y.
        const engine::Quaternion expected = engine::QuaternionFromEuler(Vector3(-20.0f, 0.0f, 0.0f)) *
                                            glm::angleAxis(glm::radians(degrees), Vector3(0.0f, 1.0f, 0.0f));
        // A quaternion and its negative are the same rotation, hence the absolute value. The limit
        // allows about 0.16 degrees of error. Turns of 320 and -320 give a product near 0.77 and
        // are told apart, but 320 and -40 are one and the same pose.
        return std::abs(glm::dot(expected, wheel->localRotation())) > 1.0f - 1e-6f;
    }

    engine::Rigidbody* body = nullptr;
    engine::vehicle::CarController* car = nullptr;
    zunk::GameController* level = nullptr;
    engine::Transform* wheel = nullptr;
    zunk::SteeringWheelRotation* steering = nullptr;
};

TEST_F(SteeringWheelTest, AtStandstillFullLockTurnsTheWheelTo320DegreesWithoutWobble) {
    car->steerInput = 1.0f;
    rt->RunFrames(5);
    EXPECT_FLOAT_EQ(steering->steerwheelOffset, 0.0f);
    EXPECT_FLOAT_EQ(steering->steerWheelAngle, 320.0f);
    EXPECT_TRUE(WheelTurnedBy(320.0f)) << "about the wheel's own y, on its tilted rest pose";
    EXPECT_FALSE(WheelTurnedBy(-320.0f));
    // Half input to the other side gives -0.5 * 320 = -160, so the angle follows the input in
    // proportion and keeps its sign.
    car->steerInput = -0.5f;
    rt->RunFrames(2);
    EXPECT_FLOAT_EQ(steering->steerWheelAngle, -160.0f);
}

TEST_F(SteeringWheelTest, TheWheelEasesTowardsItsTarget) {
    steering->steerWheelRotateFactor = 1.0f;
    car->steerInput = 1.0f;
    rt->Step();
    const float dt = engine::Time::deltaTime();
    // At 60 frames a second the first frame reaches 320 / 60, about 5.33 degrees. The second adds
    // a sixtieth of the remaining 314.67 and arrives at about 10.58, so the steps shrink as the
    // gap closes.
    EXPECT_NEAR(steering->steerWheelAngle, 320.0f * dt, 1e-3f) << "a frame closes frame time of the gap";
    rt->Step();
    EXPECT_NEAR(steering->steerWheelAngle, 320.0f * dt + (320.0f - 320.0f * dt) * dt, 1e-3f);
}

TEST_F(SteeringWheelTest, AtHighSpeedTheRangeHasNarrowedAndTheWobbleChangesEveryFifthToWholeSecond) {
    body->SetVelocity(Vector3(0.0f, 0.0f, 50.0f));  // 180 km/h
    car->steerInput = 1.0f;
    float lastOffset = steering->steerwheelOffset;
    int changes = 0;
    for (int frame = 0; frame < 300; ++frame) {  // 5 s
        rt->Step();
        EXPECT_NEAR(steering->speed, 180.0f, 0.5f);
        EXPECT_FLOAT_EQ(steering->currentSteerAngle, 1.0f) << "highSpeedSteerAngle at full input";
        // The wobble is limited by speed: at 180 km/h it may reach 0.4 * 180 = 72 degrees to
        // either side of the narrowed angle of 10.
        EXPECT_LE(std::abs(steering->steerwheelOffset), 0.4f * steering->speed + 1e-3f);
        EXPECT_NEAR(steering->steerWheelAngle, 10.0f + steering->steerwheelOffset, 1e-3f);
        EXPECT_LE(steering->angleChangeTimer, 1.0f);
        // Counts the frames on which the offset differs from the frame before, which is when a new
        // wobble has been drawn.
        if (steering->steerwheelOffset != lastOffset) ++changes;
        lastOffset = steering->steerwheelOffset;
    }
    // Over 5 seconds, intervals of a whole second give 5 changes and intervals of a fifth give 25;
    // one more is allowed for a change at the very start.
    EXPECT_GE(changes, 5);
    EXPECT_LE(changes, 26);
}

TEST_F(SteeringWheelTest, ALetGoWheelOrNoChosenCarLeavesTheWheelAlone) {
    car->steerInput = 1.0f;
    steering->controlled = false;
    rt->RunFrames(5);
    EXPECT_FLOAT_EQ(steering->steerWheelAngle, 0.0f);
    steering->controlled = true;
    // Full input is still applied, so an angle of 0 shows that the input is read through the
    // level's chosen car and not straight from the parent.
    level->selectedVehicle.reset();
    rt->RunFrames(5);
    EXPECT_FLOAT_EQ(steering->steerWheelAngle, 0.0f) << "no chosen car steers it";
    // The chosen car is restored in the same go, so the only thing absent is the body. The full
    // 320 degrees is the standstill range, which shows that the speed is taken as 0.
    steering->RB.reset();
    level->selectedVehicle = &car->gameObject();
    rt->RunFrames(2);
    EXPECT_FLOAT_EQ(steering->steerWheelAngle, 320.0f) << "without a body the car counts as standing";
    EXPECT_TRUE(log.Contains("RB is not set"));
}

}  // namespace
