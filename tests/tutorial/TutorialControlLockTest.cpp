/*
 * Checks the component that holds back driver input until the tutorial has shown the matching
 * control. The fixture builds a small drivable scene; Drive sets the axes, steps one frame and
 * asks the lock for the resulting command. The lock goes by whether its control objects are
 * active, and it also reports a used control to the tutorial, which moves the manager's step index
 * on. Some tests therefore read the command and others the index.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Input.h"
#include "platform/vehicle/AIDriver.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarInput.h"
#include "support/FreshRuntime.h"
#include "tutorial/TutorialCompleteTests.h"
#include "tutorial/TutorialControlLock.h"
#include "tutorial/TutorialManager.h"

namespace {

using engine::GameObject;
using engine::Input;
using engine::vehicle::CarController;
using engine::vehicle::DriveCommand;
using zunk::TutorialControlLock;

// A car with the keyboard and the lock, three control objects (hidden) and a tutorial of five
// steps whose hints show at once.
class TutorialControlLockTest : public testsupport::FreshRuntimeTest {
protected:
    TutorialControlLockTest() : FreshRuntimeTest("tutorial-lock") {}
    void SetUp() override {
        FreshRuntimeTest::SetUp();
        GameObject* ground = GameObject::Create("Ground");
        ground->transform().SetLocalPosition(engine::Vector3(0.0f, -0.5f, 0.0f));
        ground->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(400.0f, 1.0f, 400.0f));
        GameObject* carObject = GameObject::Create("Car");
        auto* body = carObject->AddComponent<engine::BoxCollider>();
        body->SetSize(engine::Vector3(1.8f, 0.5f, 4.2f));
        body->SetCenter(engine::Vector3(0.0f, 0.75f, 0.0f));
        carObject->AddComponent<engine::Rigidbody>()->mass = 1200.0f;
        car = carObject->AddComponent<CarController>();
        // Without smoothing, an axis set for one frame reaches the command at full value, so the
        // tests can compare exact numbers.
        carObject->AddComponent<engine::vehicle::CarInput>()->smoothAxes = false;
        lock = carObject->AddComponent<TutorialControlLock>();
        for (int i = 0; i < 3; ++i) {
            controls[i] = GameObject::Create("Control" + std::to_string(i));
            controls[i]->SetActive(false);
        }
        lock->AccelerateControl = controls[0];
        lock->SteerControl = controls[1];
        lock->BrakeControl = controls[2];

        GameObject* tutorial = GameObject::Create("Tutorial");
        manager = tutorial->AddComponent<zunk::TutorialManager>();
        // These steps carry no control object, so the manager does not show or hide those in the
        // controls array; a test sets their state itself.
        for (int i = 0; i < 5; ++i)
            manager->Tutorial.push_back({GameObject::Create("Hint" + std::to_string(i)), {}, {}, 0.0f});
        auto* tests = tutorial->AddComponent<zunk::TutorialCompleteTests>();
        tests->Manager = manager;
        lock->Tests = tests;
        rt->RunFrames(1);
    }
    // The overrides and the time scale are set through static calls, not on the runtime, so they
    // are put back here even when a test fails midway.
    void TearDown() override {
        Input::ClearAxisOverride("Vertical");
        Input::ClearAxisOverride("Horizontal");
        engine::Time::SetTimeScale(1.0f);
        FreshRuntimeTest::TearDown();
    }
    DriveCommand Drive(float throttle, float steer) {
        Input::SetAxisOverride("Vertical", throttle);
        Input::SetAxisOverride("Horizontal", steer);
        rt->RunFrames(1);
        return lock->ReadDrive(*car);
    }
    // The manager on the step teaching `control` (0 accelerate, 1 steer, 2 brake).
    void OnLessonOf(int control) {
        // Sets the index directly instead of playing the earlier steps. Step 0 teaches no control
        // here, so the brake, control 2, is step 3.
        manager->CurrentHelpToShowShownIndex = control + 1;
        controls[control]->SetActive(true);
    }

    CarController* car = nullptr;
    TutorialControlLock* lock = nullptr;
    zunk::TutorialManager* manager = nullptr;
    GameObject* controls[3] = {};
};

TEST_F(TutorialControlLockTest, OnlyTheControlsShownSoFarReachTheCar) {
    struct Case {
        const char* name;
        bool accelerate, steer, brake;
        float throttle, steer_;
        float wantThrottle, wantSteer;
    };
    // Throttle is one axis with two lessons: its positive half belongs to accelerate, its negative
    // half to brake. With gas taught and brake not, 1 passes as 1 but -1 becomes 0.
    const Case cases[] = {
        {"nothing taught: gas", false, false, false, 1.0f, 1.0f, 0.0f, 0.0f},
        {"nothing taught: brake", false, false, false, -1.0f, -1.0f, 0.0f, 0.0f},
        {"accelerate taught", true, false, false, 1.0f, -1.0f, 1.0f, 0.0f},
        {"accelerate taught, brake not", true, false, false, -1.0f, 0.0f, 0.0f, 0.0f},
        {"steering taught", true, true, false, 0.5f, -1.0f, 0.5f, -1.0f},
        {"brake taught", true, true, true, -1.0f, 1.0f, -1.0f, 1.0f},
        {"brake taught, gas not", false, false, true, -0.5f, 0.0f, -0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controls[0]->SetActive(c.accelerate);
        controls[1]->SetActive(c.steer);
        controls[2]->SetActive(c.brake);
        const DriveCommand command = Drive(c.throttle, c.steer_);
        EXPECT_FLOAT_EQ(command.throttle, c.wantThrottle);
        EXPECT_FLOAT_EQ(command.steer, c.wantSteer);
    }
}

TEST_F(TutorialControlLockTest, TheHandBrakeIsPartOfTheBrakeLesson) {
    // The key stays down through both reads, so the change from 0 to 1 comes from the brake
    // control alone. It is released at the end because TearDown clears axes, not keys.
    Input::SetKeyState(engine::KeyCode::Space, true);
    EXPECT_FLOAT_EQ(Drive(0.0f, 0.0f).handBrake, 0.0f);
    controls[2]->SetActive(true);
    EXPECT_FLOAT_EQ(Drive(0.0f, 0.0f).handBrake, 1.0f);
    Input::SetKeyState(engine::KeyCode::Space, false);
}

TEST_F(TutorialControlLockTest, ControlsThatAreNotConfiguredOrAreGoneAreFree) {
    // One reference is emptied, the other is left pointing to a destroyed object. Both controls
    // were hidden before, which would have held these inputs at 0.
    lock->AccelerateControl.reset();
    engine::Destroy(controls[1]);
    rt->RunFrames(1);
    const DriveCommand command = Drive(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(command.throttle, 1.0f);
    EXPECT_FLOAT_EQ(command.steer, 1.0f);
}

TEST_F(TutorialControlLockTest, UsingTheControlOfTheLessonOnScreenCompletesIt) {
    struct Case {
        int control;
        float throttle, steer;
    };
    // A control's lesson is the step one above its number, and finishing it moves on by one more:
    // steering, control 1, takes the index from 2 to 3.
    for (const Case& c : {Case{0, 1.0f, 0.0f}, Case{1, 0.0f, -1.0f}, Case{2, -1.0f, 0.0f}}) {
        SCOPED_TRACE(c.control);
        OnLessonOf(c.control);
        Drive(c.throttle, c.steer);
        EXPECT_EQ(manager->CurrentHelpToShowShownIndex, c.control + 2);
    }
}

// Keys at the wrong moment: in the countdown, behind the pause screen, while the autopilot
// drives, before the lesson shows its control, or barely touched.
TEST_F(TutorialControlLockTest, KeysAtTheWrongMomentTeachNothing) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::function<void()> restore;
        float throttle = 1.0f;
    };
    engine::vehicle::AIDriver* autopilot = nullptr;
    // The pause case uses a time scale of 0.01 rather than 0, so the lock has to treat a nearly
    // stopped clock as paused.
    const Case cases[] = {
        {"countdown", [&] { car->canControl = false; }, [&] { car->canControl = true; }},
        {"paused", [] { engine::Time::SetTimeScale(0.01f); }, [] { engine::Time::SetTimeScale(1.0f); }},
        {"autopilot", [&] { autopilot = car->gameObject().AddComponent<engine::vehicle::AIDriver>(); },
         [&] { engine::Destroy(autopilot); }},
        {"control not shown yet", [&] { controls[0]->SetActive(false); }, [] {}},
        {"barely pressed", [] {}, [] {}, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also undoes the previous case: the index returns to 1 and the accelerate control shows
        // again, which is why the hidden-control case restores nothing itself.
        OnLessonOf(0);
        c.arrange();
        Drive(c.throttle, 0.0f);
        Drive(c.throttle, 0.0f);
        EXPECT_EQ(manager->CurrentHelpToShowShownIndex, 1);
        c.restore();
        // The axis drops to 0 before this frame runs, so no frame sees the key held with the
        // obstacle already lifted, which would complete the lesson.
        Drive(0.0f, 0.0f);
    }
}

}  // namespace
