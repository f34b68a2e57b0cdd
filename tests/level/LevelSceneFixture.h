/*
 * Provides the base class for level tests: a clean process state with its own data folder and
 * preference store, a runtime that is stepped frame by frame, and a captured log. SetUp prepares
 * only that environment. A test then writes its preferences, calls BuildLevel to create and wire
 * the scene, and runs frames before it moves the player. The stations lie along the x axis, and
 * the helpers jump the vehicle between them, advance time by frames and count log lines. The scene
 * pointers are shared with the tests and are valid only while the runtime lives.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "derby/VehicleEffect.h"
#include "game/scenes/GameScenes.h"
#include "level/CollisionAndTriggerHandler.h"
#include "level/GameComplete.h"
#include "level/GameCompleteCheck.h"
#include "level/GameCompleteScreenHandler.h"
#include "level/GameController.h"
#include "level/GameFailOnObjects.h"
#include "level/GameFailed.h"
#include "level/GameplayScreensHandler.h"
#include "level/TextAppearence.h"
#include "level/Timer.h"
#include "platform/adsdk/AdSandbox.h"
#include "platform/core/Reflection.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Application.h"
#include "platform/services/Input.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarInput.h"
#include "platform/vehicle/VehicleManager.h"
#include "support/FreshProcess.h"

namespace leveltest {

// Where things stand along the x axis of the test level; the player is a 1 m box.
constexpr float kStartX = 0.0f;
// Stations are 10 m apart. A 2 m zone and the 1 m player touch only when their centres are within
// 1.5 m, so a player standing at one station is clear of its neighbours.
constexpr float kCompletionX = 10.0f;
constexpr float kCheckX = 20.0f;
constexpr float kObstacleX = 30.0f;
constexpr float kFailX = 40.0f;
constexpr float kAwayX = -20.0f;

// A fresh data folder and preference store, class-wide state at process start, the loading scene
// and tiny "Gameplay" / "LevelSelection" scenes registered, and a log capture.
class LevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This comes first because the data path and the preference file below are both placed in
        // the folder it supplies.
        process_.emplace("level");
        dataDir = process_->folder();
        engine::Application::SetPersistentDataPath(dataDir);
        engine::PlayerPrefs::Open(dataDir / "prefs.sqlite");
        zunk::RegisterGameScenes();
        engine::SceneManager::Register("Gameplay", [] { engine::GameObject::Create("GameplayMarker"); });
        engine::SceneManager::Register("LevelSelection",
                                       [] { engine::GameObject::Create("LevelSelectionMarker"); });
        rt = std::make_unique<engine::Runtime>();
        // The capture starts after the runtime is built, so lines logged during its construction
        // are not counted.
        log = std::make_unique<engine::LogCapture>();
    }
    void TearDown() override {
        // Teardown runs in the reverse order of SetUp. The runtime goes while the preference store
        // is still open, in case components use it as they are destroyed, and the store is closed
        // before the process state that supplied its folder.
        log.reset();
        rt.reset();
        engine::PlayerPrefs::Close();
        process_.reset();
    }

    engine::GameObject* Object(const std::string& name, engine::GameObject* parent = nullptr) {
        // Without a parent the object becomes a root of the scene.
        return engine::GameObject::Create(name, parent ? &parent->transform() : nullptr);
    }
    engine::Text* Label(const std::string& name, engine::GameObject* parent = nullptr) {
        // Returns the text component, so callers that need to show, hide or extend the label go
        // through its gameObject().
        return Object(name, parent)->AddComponent<engine::Text>();
    }
    // A static trigger zone 2 m wide.
    engine::GameObject* Zone(const std::string& name, float x) {
        engine::GameObject* zone = Object(name);
        zone->transform().SetLocalPosition(engine::Vector3(x, 0.0f, 0.0f));
        auto* box = zone->AddComponent<engine::BoxCollider>();
        box->SetSize(engine::Vector3(2.0f));
        // A trigger reports overlaps without blocking, so the player can stand inside the zone.
        // The zone has no body of its own; the moving box brings one.
        box->SetIsTrigger(true);
        return zone;
    }
    // A kinematic "Player" box with the obstacle check, the spawn blink and nothing else.
    engine::GameObject* Vehicle(const std::string& name) {
        engine::GameObject* car = Object(name);
        car->tag = "Player";
        // Parked 20 m before the start and 5 m up, the car touches none of the stations until it
        // is moved.
        car->transform().SetLocalPosition(engine::Vector3(kAwayX, 5.0f, 0.0f));
        car->AddComponent<engine::BoxCollider>();
        auto* rb = car->AddComponent<engine::Rigidbody>();
        // With a kinematic body and no gravity the car stays exactly where DriveTo puts it,
        // although the basic scene has no floor.
        rb->isKinematic = true;
        rb->useGravity = false;
        car->AddComponent<zunk::GameFailOnObjects>();
        car->AddComponent<zunk::VehicleEffect>();
        return car;
    }

    // Makes a fixture vehicle a real car on flat ground: a car-sized body under gravity, the
    // vehicle controller and the player's keyboard input.
    engine::vehicle::CarController* MakeDrivable(engine::GameObject& car) {
        // The slab is 1 m thick and centred at y -0.5, which puts its upper face at y 0. Each call
        // creates another slab, so one drivable car per scene is the intended use.
        engine::GameObject* ground = Object("Ground");
        ground->transform().SetLocalPosition(engine::Vector3(0.0f, -0.5f, 0.0f));
        ground->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(400.0f, 1.0f, 400.0f));
        // The collider and the body are used without a null check, so the car must come from
        // Vehicle() or carry both components already.
        auto* body = car.GetComponent<engine::BoxCollider>();
        body->SetSize(engine::Vector3(1.8f, 0.5f, 4.2f));
        // With a height of 0.5 centred at 0.75, the box spans y 0.5 to 1.0 and leaves half a metre
        // between its underside and the car's origin.
        body->SetCenter(engine::Vector3(0.0f, 0.75f, 0.0f));
        auto* rb = car.GetComponent<engine::Rigidbody>();
        // From here forces and gravity move the car, in contrast to the kinematic box that
        // Vehicle() sets up.
        rb->isKinematic = false;
        rb->useGravity = true;
        rb->mass = 1200.0f;
        auto* drive = car.AddComponent<engine::vehicle::CarController>();
        car.AddComponent<engine::vehicle::CarInput>()->smoothAxes = false;
        return drive;
    }

    // The smallest gameplay scene: two levels (level 0 with a completion zone, its check zone, an
    // obstacle tagged "Col" and a fail trigger; level 1 with a prop), the given vehicles, the
    // in-play interface, the timer and the gameplay screens.
    void BuildLevel(int vehicleCount = 1) {
        // No frame runs inside BuildLevel, so the controller can be created first and have its
        // references filled in step by step before the first Step.
        controller = Object("GameController")->AddComponent<zunk::GameController>();

        start0 = Object("Start0");
        start0->transform().SetLocalPosition(engine::Vector3(kStartX, 0.0f, 0.0f));
        engine::GameObject* start1 = Object("Start1");
        // The second start lies 50 m off to the side in z, away from the row of stations.
        start1->transform().SetLocalPosition(engine::Vector3(0.0f, 0.0f, 50.0f));

        completion = Zone("CompletionZone", kCompletionX);
        auto* gc = completion->AddComponent<zunk::GameComplete>();
        check = Zone("CheckZone", kCheckX);
        // The check zone gets the completion zone's component, which links the two: whether the
        // player passed the first decides what the second reports.
        check->AddComponent<zunk::GameCompleteCheck>()->_GC = gc;
        obstacle = Object("Barrier");
        obstacle->tag = "Col";
        obstacle->transform().SetLocalPosition(engine::Vector3(kObstacleX, 0.0f, 0.0f));
        obstacle->AddComponent<engine::BoxCollider>();
        auto* obstacleBody = obstacle->AddComponent<engine::Rigidbody>();
        // The body is not made kinematic, so a car can push the obstacle, and gravity is off
        // because there is no floor to hold it up.
        obstacleBody->useGravity = false;
        obstacleBody->mass = 50.0f;
        failZone = Zone("FailZone", kFailX);
        failMarker = Object("FailMarker");
        // The object to hide is separate from the zone, so a test can see it vanish without
        // looking at the trigger itself.
        failZone->AddComponent<zunk::GameFailed>()->Col = failMarker;
        sharedProp = Object("SharedProp");
        otherProp = Object("OtherProp");

        zunk::LevelInfo level0;
        level0.playerPos = &start0->transform();
        level0.levelObjects = {completion, check, obstacle, failZone, sharedProp};
        level0.levelObjText = "Reach the check zone";
        zunk::LevelInfo level1;
        level1.playerPos = &start1->transform();
        // sharedProp is listed by both levels and otherProp by this one alone. The scene thus
        // covers an object that the played level also needs and one that it does not.
        level1.levelObjects = {otherProp, sharedProp};
        level1.levelObjText = "Second level";
        level1.SkyBox = "NightSky";
        // The braced list copies both values, so they must be complete at this point; later
        // changes to level0 or level1 would not reach the controller.
        controller->levelsInfo = {level0, level1};

        for (int i = 0; i < vehicleCount; ++i)
            controller->vehicles.push_back(Vehicle("Car" + std::to_string(i)));

        engine::GameObject* canvas = Object("Canvas");
        coins = Label("TotalScoreText", canvas);
        controller->TotalScoreText = coins;
        objectiveScreen = Object("ObjectiveScreen", canvas);
        objective = Label("ObjectiveText", objectiveScreen);
        objective->gameObject().AddComponent<zunk::TextAppearence>()->delay = 0.05f;
        controller->ObjectiveText = objective;
        controller->ObjectiveScreen = objectiveScreen;
        countDown = Object("CountDown", canvas);
        countDown->SetActive(false);
        controller->CountDown = countDown;
        engine::GameObject* hud = Object("HUD", canvas);
        controller->GP_UI = {hud};
        tryAgain = Label("TryAgainText", canvas);
        controller->TryAgainText = &tryAgain->gameObject();
        controller->TryAgainTexts = {"Watch the road", "Try again"};
        timeUpScreen = Object("TimeUpScreen", canvas);
        timeUpScreen->SetActive(false);
        controller->timeUpScreen = timeUpScreen;

        timerObject = Object("Timer", canvas);
        timer = timerObject->AddComponent<zunk::Timer>();
        timer->TimerText = Label("TimerText", timerObject);
        // The timer and the controller refer to each other. The controller holds the timer twice,
        // as the component in TimeController and as its object in Timer.
        timer->gController = controller;
        timerObject->SetActive(false);
        controller->TimeController = timer;
        controller->Timer = timerObject;

        // The screens are found by name, so they are active when the scene starts.
        pauseScreen = Object("PauseScreen", canvas);
        completeScreen = Object("GameCompleteScreen", canvas);
        reward = Label("RewardText", completeScreen);
        completeScreen->AddComponent<zunk::GameCompleteScreenHandler>()->Reward = reward;
        failScreen = Object("GameFailScreen", canvas);
        cardScreen = Object("RandomCardScreen", canvas);
        // This screen may start inactive because the handler receives it by pointer below and does
        // not have to find it by name.
        cardScreen->SetActive(false);
        controller->GameCompleteScreen = completeScreen;
        controller->GameFailedScreen = failScreen;
        screens = Object("GameplayScreens")->AddComponent<zunk::GameplayScreensHandler>();
        screens->RandomCardScreen = cardScreen;
    }

    // Puts the player box at x and runs a few frames, so the physics reports what it touched.
    void DriveTo(float x, int frames = 6) {
        // The car jumps straight to x with y and z at 0, so zones between the old and the new
        // place are not entered. selectedVehicle must already be set.
        controller->selectedVehicle->transform().SetPosition(engine::Vector3(x, 0.0f, 0.0f));
        rt->RunFrames(frames);
    }
    // Sixty frames count as one second, and adding 0.5 rounds to the nearest frame, so 0.2 gives
    // 12. The number of frames does not grow when the time scale is low, so less game time passes
    // then.
    void RunSeconds(double seconds) { rt->RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }
    // Runs frames until the scene is active; false after `limit` seconds of unscaled time.
    bool RunUntilScene(const std::string& scene, double limit = 20.0) {
        // The limit uses unscaled time because an outcome screen can slow game time to a
        // thousandth, which would stretch a 20 second limit to more than five hours.
        const double end = engine::Time::unscaledTimeAsDouble() + limit;
        while (engine::SceneManager::GetActiveSceneName() != scene) {
            if (engine::Time::unscaledTimeAsDouble() > end) return false;
            rt->Step();
        }
        return true;
    }
    int Count(const std::string& fragment) const { return log->Count(fragment); }
    // Counts lines whose whole text is equal, while Count takes a fragment. "Game is" therefore
    // matches nothing here.
    int CountLines(const std::string& text) const {
        int n = 0;
        for (const auto& line : log->Lines()) n += line.text == text ? 1 : 0;
        return n;
    }
    int ErrorsContaining(const std::string& fragment) const {
        int n = 0;
        for (const auto& line : log->Lines())
            n += line.level == engine::LogLevel::Error && line.text.find(fragment) != std::string::npos ? 1
                                                                                                        : 0;
        return n;
    }

    // Held in an optional so that it begins in SetUp and ends in TearDown. Standing before the
    // runtime and the log, it would also be destroyed after them by the members' own order.
    std::optional<testsupport::FreshProcess> process_;
    std::filesystem::path dataDir;
    std::unique_ptr<engine::Runtime> rt;
    std::unique_ptr<engine::LogCapture> log;

    // These pointers do not own their objects. They are null until BuildLevel fills them and must
    // not be used after TearDown has destroyed the runtime.
    zunk::GameController* controller = nullptr;
    zunk::GameplayScreensHandler* screens = nullptr;
    zunk::Timer* timer = nullptr;
    engine::GameObject* start0 = nullptr;
    engine::GameObject* completion = nullptr;
    engine::GameObject* check = nullptr;
    engine::GameObject* obstacle = nullptr;
    engine::GameObject* failZone = nullptr;
    engine::GameObject* failMarker = nullptr;
    engine::GameObject* sharedProp = nullptr;
    engine::Ref<engine::GameObject> otherProp;  // the other level's own prop is destroyed at start
    engine::Text* coins = nullptr;
    engine::Text* objective = nullptr;
    engine::Text* tryAgain = nullptr;
    engine::Text* reward = nullptr;
    engine::GameObject* objectiveScreen = nullptr;
    engine::GameObject* countDown = nullptr;
    engine::GameObject* timeUpScreen = nullptr;
    engine::GameObject* timerObject = nullptr;
    engine::GameObject* pauseScreen = nullptr;
    engine::GameObject* completeScreen = nullptr;
    engine::GameObject* failScreen = nullptr;
    engine::GameObject* cardScreen = nullptr;
};

}  // namespace leveltest
