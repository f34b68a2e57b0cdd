/*
 * Checks how driver input reaches the car: axes and keys through CarInput, scripted commands, and
 * the choice between several sources on one object. The tests set input, run enough frames for
 * smoothing and steering to catch up, and compare the controller's input fields. Later tests cover
 * failure: an unknown axis, a source that throws, and values that are out of range or not finite.
 * In each of those the affected control must end up released or limited.
 */
#include "VehicleTestSupport.h"
#include "platform/services/Log.h"

using namespace engine;
using namespace engine::vehicle;
using vehtest::ScriptedDriver;
using vehtest::VehicleTest;

namespace {

using CarInputTest = VehicleTest;

struct AxisCase {
    float vertical;
    float horizontal;
};

class ScriptedAxesTest : public VehicleTest, public ::testing::WithParamInterface<AxisCase> {};

// A case passes through three stages: still ramping after a few frames, arrived after the ramp,
// and back to rest at once when smoothing is off.
TEST_P(ScriptedAxesTest, TheCarFollowsScriptedAxesSmoothedOrRaw) {
    CarController* car = Car("car", {.keyboard = true, .scripted = false});
    Seconds(0.5);
    Input::SetAxisOverride("Vertical", GetParam().vertical);
    Input::SetAxisOverride("Horizontal", GetParam().horizontal);
    // Three frames are 0.05 s, which at 3 units a second moves an axis by 0.15, still short of
    // even the smallest vertical value of 0.5.
    rt->RunFrames(3);
    // The engine's smoothing moves the axes 3 units a second.
    EXPECT_LT(std::abs(car->throttleInput), std::abs(GetParam().vertical));
    // In 0.6 s the axis could travel 1.8 units, more than the full range from rest.
    Seconds(0.6);
    EXPECT_FLOAT_EQ(car->throttleInput, GetParam().vertical);
    EXPECT_FLOAT_EQ(car->steerInput, GetParam().horizontal);

    // Without an override the axes fall back to the keys, and none is pressed.
    Input::ClearAxisOverride("Vertical");
    Input::ClearAxisOverride("Horizontal");
    car->GetComponent<CarInput>()->smoothAxes = false;
    // Smoothed, an axis at 1 would still read about 0.9 after two frames, so an exact zero shows
    // that the raw value is used.
    rt->RunFrames(2);
    EXPECT_FLOAT_EQ(car->throttleInput, 0.0f) << "raw axes follow at once";
}

INSTANTIATE_TEST_SUITE_P(Axes, ScriptedAxesTest,
                         ::testing::Values(AxisCase{1.0f, -1.0f}, AxisCase{-1.0f, 1.0f},
                                           AxisCase{0.5f, 0.25f}));

TEST_F(CarInputTest, KeysDriveTheCarAndSpacePullsTheHandBrake) {
    CarController* car = Car("car", {.keyboard = true, .scripted = false});
    Seconds(0.5);
    Input::SetKeyState(KeyCode::W, true);
    Input::SetKeyState(KeyCode::D, true);
    Seconds(1.5);
    EXPECT_FLOAT_EQ(car->throttleInput, 1.0f);
    EXPECT_FLOAT_EQ(car->steerInput, 1.0f);
    EXPECT_GT(car->speed, 10.0f);

    // The throttle key is let go first, so the stop below is due to the hand brake and not a
    // contest with the engine.
    Input::SetKeyState(KeyCode::W, false);
    Input::SetKeyState(KeyCode::D, false);
    Input::SetKeyState(KeyCode::Space, true);
    rt->Step();
    rt->Step();
    EXPECT_FLOAT_EQ(car->handBrakeInput, 1.0f);
    EXPECT_GT(RunUntil([&] { return car->speed < 0.5f; }, 5.0), 0.0);
    Input::SetKeyState(KeyCode::Space, false);
    rt->Step();
    rt->Step();
    EXPECT_FLOAT_EQ(car->handBrakeInput, 0.0f);
}

TEST_F(CarInputTest, QAndEToggleTheIndicatorsWhileTheDriverHasControl) {
    CarController* car = Car("car", {.keyboard = true, .scripted = false});
    rt->Step();
    Input::PressKeyOnce(KeyCode::Q);
    rt->RunFrames(2);
    EXPECT_EQ(car->indicator, TurnIndicator::Left);
    // The left indicator is still on here. E must switch directly to the right, and only its
    // second press turns the indicator off.
    Input::PressKeyOnce(KeyCode::E);
    rt->RunFrames(2);
    EXPECT_EQ(car->indicator, TurnIndicator::Right);
    Input::PressKeyOnce(KeyCode::E);
    rt->RunFrames(2);
    EXPECT_EQ(car->indicator, TurnIndicator::Off);

    car->canControl = false;
    Input::PressKeyOnce(KeyCode::Q);
    rt->RunFrames(2);
    EXPECT_EQ(car->indicator, TurnIndicator::Off);
}

TEST_F(CarInputTest, AnUnknownAxisIsReportedOnceAndReadsAsRest) {
    LogCapture log;
    CarController* car = Car("car", {.keyboard = true, .scripted = false});
    car->GetComponent<CarInput>()->throttleAxis = "Throttle";
    // The key is held to show that a wrongly named axis does not quietly fall back to the usual
    // one.
    Input::SetKeyState(KeyCode::W, true);
    Seconds(1.0);
    EXPECT_EQ(log.Count("unknown axis 'Throttle'"), 1);
    EXPECT_FLOAT_EQ(car->throttleInput, 0.0f);
    EXPECT_LT(car->speed, 0.1f);
}

// ---- choosing the driver -----------------------------------------------------------------------

TEST_F(CarInputTest, TheEnabledSourceWithTheHighestPriorityDrives) {
    CarController* car = Car("car", {.keyboard = true, .scripted = true});
    auto* keyboard = car->GetComponent<CarInput>();
    auto* script = car->GetComponent<ScriptedDriver>();
    // The two sources steer in opposite directions, so the sign of steerInput tells which one is
    // driving.
    Input::SetAxisOverride("Horizontal", -1.0f);
    script->command.steer = 1.0f;
    Seconds(0.5);
    EXPECT_FLOAT_EQ(car->steerInput, -1.0f) << "equal priority: the first source on the object";

    script->priority = 5;
    // The steering has to swing the full 2 units from -1 to 1, hence the longer wait.
    Seconds(0.6);
    EXPECT_FLOAT_EQ(car->steerInput, 1.0f);

    // A disabled source is passed over even though its priority is still the highest.
    script->SetEnabled(false);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(car->steerInput, -1.0f);

    keyboard->SetEnabled(false);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(car->steerInput, 0.0f) << "no driver: the controls are released";
    EXPECT_FLOAT_EQ(car->throttleInput, 0.0f);
}

// Stands in for faulty driver code: its only reading throws, so the controller has to catch the
// exception.
class ThrowingDriver : public VehicleInputSource {
    ENGINE_COMPONENT(ThrowingDriver, VehicleInputSource)
public:
    DriveCommand ReadDrive(const CarController&) override { throw std::runtime_error("lost the plot"); }
};
ENGINE_REFLECT(ThrowingDriver) {}

TEST_F(CarInputTest, ADriverThatFailsIsLoggedAndTheCarRollsFree) {
    LogCapture log;
    CarController* car = Car();
    Driver(*car).command.throttle = 1.0f;
    Seconds(1.0);
    // The higher priority puts this driver ahead of the scripted one, whose throttle stays
    // pressed. A throttle of zero afterwards shows that the car does not fall back to the next
    // source.
    car->gameObject().AddComponent<ThrowingDriver>()->priority = 1;
    Seconds(0.5);
    // The driver stays in charge for half a second, yet its failure is logged only once.
    EXPECT_EQ(log.Count("Exception in ThrowingDriver.ReadDrive on car: lost the plot"), 1);
    EXPECT_FLOAT_EQ(car->throttleInput, 0.0f);
}

TEST_F(CarInputTest, NonsenseFromADriverIsClampedOrIgnored) {
    CarController* car = Car();
    ScriptedDriver& driver = Driver(*car);
    // Finite values are clamped to their range, 7 to 1 and -3 to 0. Values that are not finite
    // count as no input, so an infinite hand brake gives 0 and not 1.
    driver.command.throttle = 7.0f;
    driver.command.steer = std::nanf("");
    driver.command.brake = -3.0f;
    driver.command.handBrake = std::numeric_limits<float>::infinity();
    Seconds(0.5);
    EXPECT_FLOAT_EQ(car->throttleInput, 1.0f);
    EXPECT_FLOAT_EQ(car->steerInput, 0.0f);
    EXPECT_FLOAT_EQ(car->brakeInput, 0.0f);
    EXPECT_FLOAT_EQ(car->handBrakeInput, 0.0f);
}

}  // namespace
