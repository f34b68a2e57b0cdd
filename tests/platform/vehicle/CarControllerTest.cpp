/*
 * Drives simulated cars through the physics loop and checks what comes out: speed, braking,
 * reversing, engine state, steering, time scale, wheel placement, indicators, rejected settings
 * and loss of the chassis body. A test typically builds a car, lets it settle, sets a driver
 * command or axis override, runs frames, and then reads the controller's public state. Commands
 * and overrides stay in force until changed, so later phases of a test often rely on a pedal
 * pressed earlier. Time scale and input overrides are set through static calls rather than on the
 * car, so their order relative to the frames run matters.
 */
#include <algorithm>
#include <cmath>
#include <functional>

#include "VehicleTestSupport.h"
#include "platform/services/Log.h"

using namespace engine;
using namespace engine::vehicle;
using vehtest::CarOptions;
using vehtest::Heading;
using vehtest::ScriptedDriver;
using vehtest::VehicleTest;

namespace {

using CarControllerTest = VehicleTest;

// The car's travel along its own forward axis, from a starting point.
float Along(const CarController& car, const Vector3& from, const Vector3& forward) {
    // Projecting onto the axis leaves sideways drift out of the distance: a move of (1, 0, 10)
    // along forward (0, 0, 1) counts as 10. The forward vector must have unit length for the
    // result to be in world units.
    return glm::dot(car.transform().position() - from, forward);
}

// ---- acceleration and top speed ----------------------------------------------------------------

TEST_F(CarControllerTest, FromRestItReachesOneHundredInAFewSecondsAndRestsOnItsWheels) {
    CarController* car = Car();
    // The car needs time to settle on its springs before its height and resting speed mean
    // anything.
    Seconds(1.0);
    EXPECT_EQ(car->groundedWheels, 4);
    EXPECT_TRUE(car->simulated());
    EXPECT_NEAR(car->speed, 0.0f, 0.05f);
    // The springs carry it: the collider hangs well clear of the ground.
    EXPECT_GT(car->transform().position().y, -0.1f);
    EXPECT_LT(car->transform().position().y, 0.15f);

    Driver(*car).command.throttle = 1.0f;
    // Speed is in km/h, so 100 is about 27.8 m/s. Reaching it in 3 to 9 seconds means an average
    // acceleration of roughly 9.3 down to 3.1 m/s².
    const double seconds = RunUntil([&] { return car->speed >= 100.0f; }, 15.0);
    EXPECT_GT(seconds, 3.0);
    EXPECT_LT(seconds, 9.0);
    EXPECT_NEAR(car->transform().position().x, 0.0f, 0.1f) << "it runs straight";
}

// Each case pairs one limit with one drive type, so a failure for a pair does not tell by itself
// which of the two is to blame.
struct TopSpeedCase {
    float topSpeed;
    DriveType drive;
};

class TopSpeedTest : public VehicleTest, public ::testing::WithParamInterface<TopSpeedCase> {};

// Two phases share the running maximum: the climb to 97 percent of the limit, then three seconds
// held at full throttle. An overshoot in either phase fails the test.
TEST_P(TopSpeedTest, FullThrottleRaisesTheSpeedToJustUnderTheTopSpeedAndNeverBeyond) {
    CarController* car = Car();
    car->topSpeed = GetParam().topSpeed;
    car->driveType = GetParam().drive;
    Seconds(0.5);
    Driver(*car).command.throttle = 1.0f;

    float previous = car->speed;
    float highest = 0.0f;
    bool falling = false;
    ASSERT_GT(RunUntil(
                  [&] {
                      // The comparison has to come before previous is overwritten. The 0.05 km/h
                      // margin lets tiny ripples pass, and the flag latches so that one real dip
                      // is remembered to the end.
                      falling = falling || car->speed < previous - 0.05f;
                      previous = car->speed;
                      highest = std::max(highest, car->speed);
                      // For a limit of 50 the climb ends at 48.5 km/h. Waiting for the exact limit
                      // could time out, since the speed may settle just below it.
                      return car->speed >= 0.97f * GetParam().topSpeed;
                  },
                  12.0),
              0.0)
        << "never got near " << GetParam().topSpeed << " km/h; highest " << highest;
    EXPECT_FALSE(falling) << "the speed dipped while accelerating";

    // The minimum starts here and not at the beginning, or the standing start would count as a
    // drop. The maximum is carried over from the climb.
    float lowest = car->speed;
    RunWatching(3.0, [&] {
        highest = std::max(highest, car->speed);
        lowest = std::min(lowest, car->speed);
    });
    // With a limit of 120 the car may peak at 120.12 km/h and must hold at least 115.2.
    EXPECT_LE(highest, GetParam().topSpeed * 1.001f);
    EXPECT_GE(lowest, GetParam().topSpeed * 0.96f);
}

INSTANTIATE_TEST_SUITE_P(Cars, TopSpeedTest,
                         ::testing::Values(TopSpeedCase{50.0f, DriveType::FrontWheelDrive},
                                           TopSpeedCase{90.0f, DriveType::RearWheelDrive},
                                           TopSpeedCase{120.0f, DriveType::AllWheelDrive}));

// ---- slowing down ------------------------------------------------------------------------------

TEST_F(CarControllerTest, FullBrakeFromOneHundredStopsInAPlausibleDistanceAndStaysStopped) {
    CarController* car = Car();
    Seconds(0.5);
    ScriptedDriver& driver = Driver(*car);
    driver.command.throttle = 1.0f;
    ASSERT_GT(RunUntil([&] { return car->speed >= 100.0f; }, 15.0), 0.0);

    // Position and direction are frozen at the moment of braking, so the distance is measured
    // along the original line even if the nose dips or the car turns slightly.
    const Vector3 from = car->transform().position();
    const Vector3 forward = car->transform().forward();
    // Resetting the whole command releases the throttle first; setting the brake alone would leave
    // both pedals pressed.
    driver.command = {};
    driver.command.brake = 1.0f;
    const double seconds = RunUntil([&] { return car->speed < 0.5f; }, 10.0);
    ASSERT_GT(seconds, 0.0);
    const float distance = Along(*car, from, forward);
    // From 27.8 m/s, stopping in 30 to 50 m corresponds to an even deceleration of about 12.9 down
    // to 7.7 m/s².
    EXPECT_GT(distance, 30.0f);
    EXPECT_LT(distance, 50.0f);
    EXPECT_GT(seconds, 2.0);
    EXPECT_LT(seconds, 4.0);

    // The pedal brake never turns into reverse.
    const Vector3 stopped = car->transform().position();
    // The brake is still fully pressed during this wait, which is what would set off a reverse if
    // the pedal could do so.
    Seconds(1.5);
    EXPECT_LT(glm::length(car->transform().position() - stopped), 0.05f);
    EXPECT_FALSE(car->reversing);
}

// Covers coasting with every control released: the speed must fall without rising again, take its
// time, and end in a real standstill.
TEST_F(CarControllerTest, ReleasedItRollsToRestAndStaysThere) {
    CarController* car = Car();
    Seconds(0.5);
    ScriptedDriver& driver = Driver(*car);
    driver.command.throttle = 1.0f;
    ASSERT_GT(RunUntil([&] { return car->speed >= 40.0f; }, 10.0), 0.0);

    driver.command = {};
    float previous = car->speed;
    bool rising = false;
    const double seconds = RunUntil(
        [&] {
            // A rise of up to 0.01 km/h between two checks is tolerated as numerical noise.
            rising = rising || car->speed > previous + 0.01f;
            previous = car->speed;
            return car->speed < 0.1f;
        },
        12.0);
    ASSERT_GT(seconds, 0.0) << "still rolling at " << car->speed << " km/h";
    EXPECT_FALSE(rising);
    // 40 km/h is about 11.1 m/s, so more than three seconds to rest means an average deceleration
    // below 3.7 m/s².
    EXPECT_GT(seconds, 3.0) << "a released car coasts; it does not brake hard";

    const Vector3 rest = car->transform().position();
    Seconds(2.0);
    EXPECT_LT(glm::length(car->transform().position() - rest), 0.02f) << "no creeping once at rest";
}

TEST_F(CarControllerTest, HeldBrakeStopsTheCarThenReversesAndTheSpeedNeverGoesNegative) {
    // The scripted driver is left out so that the axis override is the only source of input.
    CarController* car = Car("car", {.keyboard = true, .scripted = false});
    Seconds(0.5);
    Input::SetAxisOverride("Vertical", 1.0f);
    ASSERT_GT(RunUntil([&] { return car->speed >= 30.0f; }, 10.0), 0.0);

    float lowest = car->speed;
    bool brakedWhileRolling = false;
    // One signed axis serves both directions: a negative value brakes while the car rolls forward
    // and drives it backwards once it has stopped.
    Input::SetAxisOverride("Vertical", -1.0f);
    RunWatching(5.0, [&] {
        lowest = std::min(lowest, car->speed);
        // ForwardSpeed is signed and in m/s. The condition holds only during the first part of the
        // window, before the car stops, so the result is latched instead of being read at the end.
        brakedWhileRolling = brakedWhileRolling || (car->ForwardSpeed() > 1.0f && car->brakeInput > 0.9f);
    });
    EXPECT_TRUE(brakedWhileRolling);
    EXPECT_TRUE(car->reversing);
    EXPECT_LT(car->ForwardSpeed(), -3.0f) << "it drives backwards after the stop";
    // A ForwardSpeed of -5 m/s must show as a speed of 18 km/h.
    EXPECT_NEAR(car->speed, -car->ForwardSpeed() * 3.6f, 0.01f) << "speed is the magnitude";
    EXPECT_GE(lowest, 0.0f);

    float highest = 0.0f;
    // The axis is still held back, so these further seconds bring the car up to its reverse limit,
    // which it must approach within 10 percent and exceed by no more than 1 percent.
    RunWatching(4.0, [&] {
        lowest = std::min(lowest, car->speed);
        highest = std::max(highest, car->speed);
    });
    EXPECT_LE(highest, car->reverseTopSpeed * 1.01f);
    EXPECT_GE(highest, car->reverseTopSpeed * 0.9f);

    // Forward again: first it brakes out of the reverse, then it drives on.
    Input::SetAxisOverride("Vertical", 1.0f);
    bool brakedOutOfReverse = false;
    RunWatching(4.0, [&] {
        lowest = std::min(lowest, car->speed);
        // This mirrors the earlier check: a positive axis while the car still rolls backwards has
        // to arrive as brake, not as throttle.
        brakedOutOfReverse = brakedOutOfReverse || (car->ForwardSpeed() < -1.0f && car->brakeInput > 0.9f);
    });
    EXPECT_TRUE(brakedOutOfReverse);
    EXPECT_FALSE(car->reversing);
    EXPECT_GT(car->ForwardSpeed(), 3.0f);
    EXPECT_GE(lowest, 0.0f);
}

TEST_F(CarControllerTest, TheHandBrakeStopsARollingCar) {
    CarController* car = Car();
    Seconds(0.5);
    ScriptedDriver& driver = Driver(*car);
    driver.command.throttle = 1.0f;
    ASSERT_GT(RunUntil([&] { return car->speed >= 50.0f; }, 10.0), 0.0);
    driver.command = {};
    driver.command.handBrake = 1.0f;
    const double seconds = RunUntil([&] { return car->speed < 0.5f; }, 10.0);
    EXPECT_GT(seconds, 0.0);
    // Stopping from 50 km/h, about 13.9 m/s, in under four seconds takes an average deceleration
    // above 3.4 m/s², well beyond plain coasting.
    EXPECT_LT(seconds, 4.0);
    EXPECT_FLOAT_EQ(car->handBrakeInput, 1.0f);
}

// ---- the engine --------------------------------------------------------------------------------

struct EngineOffCase {
    const char* how;
    // A plain function pointer is enough because the lambdas in the case list capture nothing.
    void (*stop)(CarController&);
};

class EngineOffTest : public VehicleTest, public ::testing::WithParamInterface<EngineOffCase> {};

// Whichever way the engine is stopped, the outcome must be the same: the pedal is still recorded
// but moves nothing, and StartEngine restores the drive.
TEST_P(EngineOffTest, WithTheEngineOffThrottleGivesNoDriveUntilItStartsAgain) {
    CarController* car = Car();
    Seconds(0.5);
    // An ASSERT inside the lambda leaves only the lambda, not this test, so the check on the next
    // line is still reached if the stop fails.
    GetParam().stop(*car);
    EXPECT_FALSE(car->engineRunning);

    const Vector3 from = car->transform().position();
    Driver(*car).command.throttle = 1.0f;
    Seconds(2.0);
    EXPECT_LT(glm::length(car->transform().position() - from), 0.02f);
    EXPECT_LT(car->speed, 0.1f);
    EXPECT_FLOAT_EQ(car->throttleInput, 1.0f) << "the driver still presses";

    // The throttle has been held since before the standstill check, so starting the engine is all
    // it takes to move off.
    car->StartEngine();
    Seconds(2.0);
    EXPECT_GT(car->speed, 20.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, EngineOffTest,
    ::testing::Values(EngineOffCase{"StopEngine", [](CarController& c) { c.StopEngine(); }},
                      EngineOffCase{"by name",
                                    [](CarController& c) { ASSERT_TRUE(CallMethod(c, "StopEngine").ok); }},
                      EngineOffCase{"field as text",
                                    [](CarController& c) {
                                        // Goes through reflection and parses the value from text,
                                        // so it writes the field directly without calling
                                        // StopEngine.
                                        ASSERT_TRUE(c.GetType().FindField("engineRunning")->set(&c, "false"));
                                    }}),
    [](const auto& info) {
        // GoogleTest accepts no spaces in parameter names, so they are removed: "by name" becomes
        // "byname".
        std::string name = info.param.how;
        std::erase(name, ' ');
        return name;
    });

TEST_F(CarControllerTest, WithoutControlTheDriversInputIsIgnored) {
    CarController* car = Car();
    Seconds(0.5);
    car->canControl = false;
    Driver(*car).command.throttle = 1.0f;
    Driver(*car).command.steer = 1.0f;
    Seconds(1.0);
    EXPECT_LT(car->speed, 0.1f);
    EXPECT_FLOAT_EQ(car->throttleInput, 0.0f);
    EXPECT_FLOAT_EQ(car->steerInput, 0.0f);
    // The driver's command was not touched in between. The car must pick up the held throttle as
    // soon as control returns.
    car->canControl = true;
    Seconds(1.0);
    EXPECT_GT(car->speed, 5.0f);
}

// ---- steering ----------------------------------------------------------------------------------

struct SteerCase {
    float steer;
    float yaw;  // the car's starting heading
};

class SteeringTest : public VehicleTest, public ::testing::WithParamInterface<SteerCase> {};

// Left and right share the same checks: multiplying by the steer sign turns a movement towards the
// steered side into a positive number. The starting headings show that the result does not depend
// on the direction in the world.
TEST_P(SteeringTest, SteeringTurnsTheCarTowardsItsSide) {
    CarController* car = Car("car", {.yaw = GetParam().yaw});
    Seconds(0.5);
    ScriptedDriver& driver = Driver(*car);
    driver.command.throttle = 1.0f;
    ASSERT_GT(RunUntil([&] { return car->speed >= 30.0f; }, 10.0), 0.0);
    const float before = Heading(car->transform());
    const Vector3 from = car->transform().position();
    // The right axis is taken before the turn, so the sideways shift is measured against the
    // original heading.
    const Vector3 right = car->transform().right();

    driver.command.throttle = 0.2f;
    driver.command.steer = GetParam().steer;
    Seconds(2.0);
    float turned = Heading(car->transform()) - before;
    // Crossing the point where headings wrap puts the difference off by a full turn. From 135 to
    // -135 gives -270, and adding 360 yields the true 90 degrees to the right.
    if (turned > 180.0f) turned -= 360.0f;
    if (turned < -180.0f) turned += 360.0f;
    // Heading grows clockwise seen from above: to the right.
    EXPECT_GT(turned * GetParam().steer, 30.0f) << "turned " << turned << " degrees";
    EXPECT_GT(glm::dot(car->transform().position() - from, right) * GetParam().steer, 3.0f);
    EXPECT_FLOAT_EQ(car->steerInput, GetParam().steer);
    // An up component of 0.99 allows a tilt of about 8 degrees.
    EXPECT_GT(car->transform().up().y, 0.99f) << "it keeps its wheels on the ground";
}

INSTANTIATE_TEST_SUITE_P(Sides, SteeringTest,
                         ::testing::Values(SteerCase{1.0f, 0.0f}, SteerCase{-1.0f, 0.0f},
                                           SteerCase{1.0f, 135.0f}, SteerCase{-1.0f, -60.0f}));

// Checks the steering limit first as a pure function of speed, then on the car itself, standing
// and moving fast.
TEST_F(CarControllerTest, TheSteeringRangeNarrowsWithSpeedAndTheWheelsTurnAtTheirOwnPace) {
    CarController* car = Car();
    car->highSpeedSteerAngleAtSpeed = 60.0f;
    Seconds(0.5);
    EXPECT_FLOAT_EQ(car->MaxSteerAngleAt(0.0f), car->maxSteerAngle);
    // 30 is half of the 60 set above, so a linear blend gives the mean of the two angles. Beyond
    // 60 the angle stays at its high-speed value.
    EXPECT_FLOAT_EQ(car->MaxSteerAngleAt(30.0f), (car->maxSteerAngle + car->highSpeedSteerAngle) / 2.0f);
    EXPECT_FLOAT_EQ(car->MaxSteerAngleAt(200.0f), car->highSpeedSteerAngle);

    ScriptedDriver& driver = Driver(*car);
    driver.command.steer = 1.0f;
    rt->RunFrames(6);  // 0.1 s: the wheels are still on their way
    // Between 0.2 and 0.6 after a tenth of a second means a pace of 2 to 6 units a second, so the
    // further half second is enough to reach full lock.
    EXPECT_GT(car->steerInput, 0.2f);
    EXPECT_LT(car->steerInput, 0.6f);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(car->steerInput, 1.0f);
    EXPECT_NEAR(car->steerAngle, car->maxSteerAngle, 0.1f);

    // The wheels go straight again for the run-up, so the car gathers speed without circling.
    driver.command.steer = 0.0f;
    driver.command.throttle = 1.0f;
    // 70 km/h lies past the 60 at which the range is narrowest, so full steer must now give the
    // high-speed angle.
    ASSERT_GT(RunUntil([&] { return car->speed >= 70.0f; }, 10.0), 0.0);
    driver.command.steer = 1.0f;
    Seconds(0.3);
    EXPECT_NEAR(car->steerAngle, car->highSpeedSteerAngle, 0.1f);
}

// ---- time --------------------------------------------------------------------------------------

TEST_F(CarControllerTest, TimeScaleZeroFreezesTheCarAndItsDriver) {
    CarController* car = Car("car", {.wheelObjects = true});
    Seconds(0.5);
    ScriptedDriver& driver = Driver(*car);
    driver.command.throttle = 1.0f;
    ASSERT_GT(RunUntil([&] { return car->speed >= 40.0f; }, 10.0), 0.0);

    Time::SetTimeScale(0.0f);
    // One step runs under the new time scale before the snapshot, so nothing that step still
    // changes is mistaken for movement during the freeze.
    rt->Step();
    const Vector3 position = car->transform().position();
    const Vector3 wheel = car->frontLeftWheelTransform->position();
    const float speed = car->speed;
    const int reads = driver.reads;
    rt->RunFrames(120);
    // The comparison is exact on purpose: with no physics step, not even a rounding difference may
    // appear.
    EXPECT_EQ(car->transform().position(), position);
    EXPECT_EQ(car->frontLeftWheelTransform->position(), wheel);
    EXPECT_FLOAT_EQ(car->speed, speed);
    EXPECT_EQ(driver.reads, reads) << "no physics step, no driving";

    Time::SetTimeScale(1.0f);
    Seconds(0.5);
    // At 40 km/h the car covers about 5.6 m in half a second, so more than 4 m shows that it kept
    // its speed through the freeze.
    EXPECT_GT(glm::length(car->transform().position() - position), 4.0f);
}

TEST_F(CarControllerTest, SlowMotionTakesTheSameRoadOverMoreFrames) {
    // The same fixed steps at a quarter of the time scale: the same distance, four times the frames.
    auto drive = [&](float scale, const std::string& name, float x) {
        // The second car starts 10 units to the side, clear of the lane used by the first.
        CarController* car = Car(name, {.position = Vector3(x, 0.1f, 0.0f)});
        // Settling happens at normal speed in both runs, so only the driven part differs. It also
        // undoes the scale left by an earlier call.
        Time::SetTimeScale(1.0f);
        Seconds(0.5);
        Time::SetTimeScale(scale);
        Driver(*car).command.throttle = 1.0f;
        // At a scale of 0.25 this runs 4 seconds, which again amounts to one second of scaled
        // time.
        Seconds(1.0 / scale);
        const float z = car->transform().position().z;
        // The car is switched off so that it takes no part in the next run.
        car->gameObject().SetActive(false);
        return z;
    };
    const float normal = drive(1.0f, "normal", 0.0f);
    const float slow = drive(0.25f, "slow", 10.0f);
    EXPECT_GT(normal, 2.0f);
    EXPECT_NEAR(slow, normal, 0.05f);
}

// ---- wheels ------------------------------------------------------------------------------------

TEST_F(CarControllerTest, WheelObjectsSitOnTheGroundUnderTheirMountsAndSteerAndSpin) {
    CarController* car = Car("car", {.wheelObjects = true});
    Seconds(1.0);
    // Both arrays follow the order front left, front right, rear left, rear right. It must match
    // the index that WheelCenter and WheelGrounded take.
    Transform* wheels[] = {car->frontLeftWheelTransform.get(), car->frontRightWheelTransform.get(),
                           car->rearLeftWheelTransform.get(), car->rearRightWheelTransform.get()};
    const Vector3 mounts[] = {car->frontLeftWheelPosition, car->frontRightWheelPosition,
                              car->rearLeftWheelPosition, car->rearRightWheelPosition};
    for (int w = 0; w < 4; ++w) {
        const Vector3 p = wheels[w]->position();
        EXPECT_NEAR(p.y, car->wheelRadius, 0.01f) << "wheel " << w << " touches the ground";
        // Mounts are given in the car's own space and have to be moved into the world first.
        // Height is left out of the comparison, since the spring travel lies between mount and
        // wheel.
        const Vector3 mount = car->transform().TransformPoint(mounts[w]);
        EXPECT_NEAR(p.x, mount.x, 0.01f);
        EXPECT_NEAR(p.z, mount.z, 0.01f);
        EXPECT_EQ(car->WheelCenter(w), p);
        EXPECT_TRUE(car->WheelGrounded(w));
    }

    ScriptedDriver& driver = Driver(*car);
    driver.command.steer = -1.0f;
    Seconds(0.5);
    auto yawToCar = [&](Transform* wheel) {
        // Undoing the car's rotation leaves only the wheel's own angle. A forward of (0, 0, 1)
        // gives 0 degrees and (1, 0, 0) gives 90, so right is positive.
        const Vector3 f = glm::inverse(car->transform().rotation()) * wheel->forward();
        return std::atan2(f.x, f.z) * math_detail::kRadToDeg;
    };
    EXPECT_NEAR(yawToCar(wheels[0]), -car->maxSteerAngle, 0.5f);
    EXPECT_NEAR(yawToCar(wheels[1]), -car->maxSteerAngle, 0.5f);
    EXPECT_NEAR(yawToCar(wheels[2]), 0.0f, 0.5f);

    driver.command = {};
    driver.command.throttle = 0.3f;
    // A rear wheel is used because it does not steer. Seen from the car, its up vector can then
    // change only by spinning, and a spin about the axle keeps the x part at zero.
    const Vector3 upBefore = glm::inverse(car->transform().rotation()) * wheels[3]->up();
    rt->RunFrames(5);
    const Vector3 upAfter = glm::inverse(car->transform().rotation()) * wheels[3]->up();
    EXPECT_GT(glm::length(upAfter - upBefore), 0.01f) << "rolling turns the wheel about its axle";
    EXPECT_NEAR(upAfter.x, 0.0f, 1e-4f) << "about the axle only";
}

// With time stopped no physics step would move the wheels, so the car itself must notice a changed
// or replaced wheel object and put it back.
TEST_F(CarControllerTest, AWheelObjectMovedOrSwappedWhileThePhysicsStandsStillIsPlacedAgain) {
    CarController* car = Car("car", {.wheelObjects = true});
    Seconds(1.0);
    Time::SetTimeScale(0.0f);
    rt->Step();
    const Vector3 center = car->WheelCenter(0);
    const Quaternion turned = car->frontLeftWheelTransform->rotation();
    // The lambdas capture by reference and read the wheel reference when called. The cases run on
    // the same car in order, so the swap stays last and replaces the object the others worked on.
    const struct {
        const char* what;
        std::function<void()> meddle;
    } cases[] = {
        {"moved", [&] { car->frontLeftWheelTransform->SetPosition(center + Vector3(0.0f, 3.0f, 0.0f)); }},
        {"turned", [&] { car->frontLeftWheelTransform->SetLocalEulerAngles(Vector3(0.0f, 90.0f, 0.0f)); }},
        {"swapped",
         [&] {
             car->frontLeftWheelTransform =
                 Ref<Transform>(&GameObject::Create("spare", &car->transform())->transform());
         }},
    };
    for (const auto& c : cases) {
        c.meddle();
        rt->Step();
        EXPECT_EQ(car->frontLeftWheelTransform->position(), center) << c.what;
        EXPECT_EQ(car->frontLeftWheelTransform->rotation(), turned) << c.what;
    }
    Time::SetTimeScale(1.0f);
}

// ---- indicators --------------------------------------------------------------------------------

TEST_F(CarControllerTest, TheIndicatorTimerRunsThroughTheBlinkCycleWhileAnIndicatorIsOn) {
    CarController* car = Car();
    rt->Step();
    EXPECT_EQ(car->indicator, TurnIndicator::Off);
    EXPECT_FALSE(car->indicatorLampLit());

    car->SetIndicator(TurnIndicator::Left);
    EXPECT_TRUE(car->leftIndicatorOn());
    EXPECT_FALSE(car->rightIndicatorOn());
    bool lit = false, dark = false, wrapped = false;
    float previous = car->indicatorTimer;
    RunWatching(2.5, [&] {
        EXPECT_GE(car->indicatorTimer, 0.0f);
        EXPECT_LT(car->indicatorTimer, CarController::kIndicatorCycle);
        (car->indicatorLampLit() ? lit : dark) = true;
        EXPECT_EQ(car->indicatorLampLit(), car->indicatorTimer < 0.5f);
        // The timer counts upwards, so a smaller value than before means that a cycle has ended
        // and a new one begun.
        wrapped = wrapped || car->indicatorTimer < previous;
        previous = car->indicatorTimer;
    });
    EXPECT_TRUE(lit && dark && wrapped);

    Time::SetTimeScale(0.0f);
    const float frozen = car->indicatorTimer;
    rt->RunFrames(30);
    EXPECT_FLOAT_EQ(car->indicatorTimer, frozen) << "the blink runs on scaled time";
    Time::SetTimeScale(1.0f);

    // Toggling a side other than the active one switches straight over to it; toggling the active
    // side turns the indicator off.
    car->ToggleIndicator(TurnIndicator::Right);
    EXPECT_EQ(car->indicator, TurnIndicator::Right);
    EXPECT_FLOAT_EQ(car->indicatorTimer, 0.0f) << "a new indicator starts its cycle lit";
    car->ToggleIndicator(TurnIndicator::Right);
    EXPECT_EQ(car->indicator, TurnIndicator::Off);
    rt->Step();
    EXPECT_FLOAT_EQ(car->indicatorTimer, 0.0f);

    // Sets the enum by name through reflection. "All" counts as left and right at once, as hazard
    // lights do.
    ASSERT_TRUE(car->GetType().FindField("indicator")->set(car, "All"));
    EXPECT_TRUE(car->leftIndicatorOn() && car->rightIndicatorOn());
    EXPECT_TRUE(CallMethod(*car, "SetIndicator", std::string("Off")).ok);
    EXPECT_EQ(car->indicator, TurnIndicator::Off);
}

// ---- bad set-ups -------------------------------------------------------------------------------

TEST_F(CarControllerTest, AnUnusableSettingIsReportedOnceAndTheLastGoodValueStandsIn) {
    // The capture is created before the car so that messages from its very first frames are
    // counted too.
    LogCapture log;
    CarController* car = Car();
    // The three values fail in different ways: out of range, not a number, and infinite.
    car->wheelRadius = -1.0f;
    car->topSpeed = std::nanf("");
    car->rearLeftWheelPosition = Vector3(std::numeric_limits<float>::infinity(), 0.0f, 0.0f);
    Seconds(1.0);
    // The settings stay bad for a whole second of frames, so a count of one shows that the message
    // is not repeated each step.
    EXPECT_EQ(log.Count("CarController on car: wheelRadius -1 is not usable (0.01 to 10); keeping 0.35"), 1);
    EXPECT_EQ(log.Count("CarController on car: topSpeed nan is not usable (at least 0.1); keeping 180"), 1);
    EXPECT_EQ(log.Count("CarController on car: rearLeftWheelPosition"), 1);
    EXPECT_EQ(car->groundedWheels, 4) << "it stands on the wheels it had";
    EXPECT_NEAR(car->WheelCenter(0).y, 0.35f, 0.01f);

    car->wheelRadius = 0.4f;
    Seconds(1.0);
    EXPECT_NEAR(car->WheelCenter(0).y, 0.4f, 0.01f) << "a mended value is taken";
    // Two settings are still bad at this point. Mending the third must not cause them to be
    // reported again.
    EXPECT_EQ(log.CountErrors(), 3);

    // With every setting good again, a later change is still seen, good or bad.
    car->topSpeed = 180.0f;
    // Flipping the sign of x mirrors the rear right mount to the left side, which gives a usable
    // position again.
    car->rearLeftWheelPosition = car->rearRightWheelPosition * Vector3(-1.0f, 1.0f, 1.0f);
    Seconds(1.0);
    car->wheelRadius = 0.3f;
    Seconds(1.0);
    EXPECT_NEAR(car->WheelCenter(0).y, 0.3f, 0.01f);
    car->wheelRadius = -2.0f;
    Seconds(0.1);
    // The value kept is 0.3, the last good one, and not the 0.35 the car began with.
    EXPECT_EQ(log.Count("CarController on car: wheelRadius -2 is not usable (0.01 to 10); keeping 0.3"), 1);
    EXPECT_EQ(log.CountErrors(), 4);
}

TEST_F(CarControllerTest, WithoutARigidbodyItSaysSoOnceAndDrivesOnceItHasOne) {
    LogCapture log;
    // Car() already brings a Rigidbody, so this object is put together by hand without one.
    GameObject* go = GameObject::Create("loose");
    go->transform().SetLocalPosition(Vector3(0.0f, 0.1f, 0.0f));
    // With its centre at 0.75 and a height of 0.5, the box's underside lies 0.5 above the object's
    // origin, leaving room for the wheels below.
    go->AddComponent<BoxCollider>()->SetSize(Vector3(1.8f, 0.5f, 4.2f));
    go->GetComponent<BoxCollider>()->SetCenter(Vector3(0.0f, 0.75f, 0.0f));
    auto* car = go->AddComponent<CarController>();
    go->AddComponent<vehtest::ScriptedDriver>()->command.throttle = 1.0f;
    Seconds(1.0);
    EXPECT_EQ(log.Count("CarController on loose needs a Rigidbody on the same object"), 1);
    EXPECT_FALSE(car->simulated());

    // The body is added to the live object; the controller has to find it by itself and then obey
    // the throttle held since the start.
    go->AddComponent<Rigidbody>()->mass = 1200.0f;
    Seconds(2.0);
    EXPECT_TRUE(car->simulated());
    EXPECT_GT(car->speed, 10.0f);
    EXPECT_EQ(log.CountErrors(), 1);
}

TEST_F(CarControllerTest, AKinematicChassisDoesNotDrive) {
    LogCapture log;
    CarController* car = Car();
    car->GetComponent<Rigidbody>()->isKinematic = true;
    Driver(*car).command.throttle = 1.0f;
    const Vector3 from = car->transform().position();
    Seconds(1.0);
    EXPECT_EQ(log.Count("the Rigidbody is kinematic, so the car does not drive"), 1);
    EXPECT_EQ(car->transform().position(), from);
}

// ---- the chassis coming and going --------------------------------------------------------------

TEST_F(CarControllerTest, TheCarLetsGoOfItsChassisWhileTheBodyIsOffAndTakesItUpAgain) {
    CarController* car = Car();
    Seconds(0.5);
    ScriptedDriver& driver = Driver(*car);
    driver.command.throttle = 1.0f;
    Seconds(1.0);
    auto* body = car->GetComponent<Rigidbody>();

    // No frame runs before the next check, so simulated() must turn false as soon as the body is
    // disabled.
    body->SetEnabled(false);
    EXPECT_FALSE(car->simulated());
    Seconds(0.5);  // the car's fixed steps go on without a body
    EXPECT_FALSE(car->simulated());
    EXPECT_EQ(car->groundedWheels, 0);

    // The throttle is still pressed, so the car has to find its wheels and pull away without any
    // new command.
    body->SetEnabled(true);
    Seconds(2.0);
    EXPECT_TRUE(car->simulated());
    EXPECT_EQ(car->groundedWheels, 4);
    EXPECT_GT(car->speed, 15.0f);
}

TEST_F(CarControllerTest, AChassisBodyDestroyedAndAddedAgainIsTheOneTheCarDrivesOn) {
    CarController* car = Car();
    Driver(*car).command.throttle = 1.0f;
    Seconds(1.0);
    Destroy(car->GetComponent<Rigidbody>());
    Seconds(0.5);
    EXPECT_FALSE(car->simulated());

    // This is a different object from the destroyed one, so a reference kept to the old body would
    // not do.
    car->gameObject().AddComponent<Rigidbody>()->mass = 1200.0f;
    Seconds(2.0);
    EXPECT_TRUE(car->simulated());
    EXPECT_GT(car->speed, 10.0f);
    // Both readings must come from the new body, and since the car moves forwards they agree
    // without a change of sign.
    EXPECT_NEAR(car->ForwardSpeed() * 3.6f, car->speed, 0.01f);
}

TEST_F(CarControllerTest, DestroyingADrivingCarAndEverythingElseLeavesTheNextCarWorking) {
    CarController* first = Car("first", {.wheelObjects = true});
    Driver(*first).command.throttle = 1.0f;
    Seconds(1.0);
    Destroy(&first->gameObject());
    // The ground goes as well, so the steps that follow run with neither car nor floor until both
    // are made anew.
    Destroy(GameObject::Find("ground"));
    rt->Step();
    Seconds(0.2);  // an empty world

    Ground();
    CarController* second = Car("second");
    Seconds(0.5);
    EXPECT_EQ(second->groundedWheels, 4);
    Driver(*second).command.throttle = 1.0f;
    Seconds(1.5);
    EXPECT_GT(second->speed, 15.0f);
}

TEST_F(CarControllerTest, WheelRaysIgnoreTriggersAndTheCarsOwnParts) {
    // A trigger zone the car stands in, and a part of the car's own hanging under the chassis.
    GameObject* zone = GameObject::Create("zone");
    // The box reaches from the ground up to 1.0, so a ray that took it for ground would put the
    // wheels far too high.
    zone->transform().SetLocalPosition(Vector3(0.0f, 0.5f, 0.0f));
    auto* box = zone->AddComponent<BoxCollider>();
    box->SetSize(Vector3(10.0f, 1.0f, 10.0f));
    box->SetIsTrigger(true);
    CarController* car = Car();
    GameObject* skid = GameObject::Create("skid", &car->transform());
    skid->transform().SetLocalPosition(Vector3(0.0f, 0.3f, 0.0f));
    skid->AddComponent<BoxCollider>()->SetSize(Vector3(1.8f, 0.1f, 4.0f));
    // Its own Rigidbody makes the skid a separate body, although it is still a child of the car.
    skid->AddComponent<Rigidbody>()->mass = 5.0f;
    Seconds(1.0);
    EXPECT_EQ(car->groundedWheels, 4);
    EXPECT_NEAR(car->WheelCenter(0).y, car->wheelRadius, 0.02f) << "the wheels stand on the ground";
}

TEST_F(CarControllerTest, TheFrontWheelsStandOnAStepWhileTheRearOnesStandOnTheGround) {
    // A low step of a static box under the front wheels: the car's nose rises by its height.
    GameObject* step = GameObject::Create("step");
    // The box is 0.2 high and centred at 0.1, so its top is at 0.2. Along z it spans 0.85 to 1.85,
    // under the front wheels only.
    step->transform().SetLocalPosition(Vector3(0.0f, 0.1f, 1.35f));
    step->AddComponent<BoxCollider>()->SetSize(Vector3(4.0f, 0.2f, 1.0f));
    // Starting at 0.4 lets the car drop onto the step instead of beginning inside it.
    CarController* car = Car("car", {.position = Vector3(0.0f, 0.4f, 0.0f)});
    Seconds(1.5);
    EXPECT_NEAR(car->WheelCenter(0).y, 0.2f + car->wheelRadius, 0.02f);
    EXPECT_NEAR(car->WheelCenter(2).y, car->wheelRadius, 0.02f);
    EXPECT_EQ(car->groundedWheels, 4);
}

}  // namespace
