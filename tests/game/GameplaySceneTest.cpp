/*
 * Builds the gameplay scene, and once the main menu, and checks its structure, its play over
 * simulated time, its error reports and what would be drawn. The fixture gives a test its own
 * folder, preference store, runtime and log capture. A test sets preferences or writes content,
 * calls the scene builder, and then steps frames with RunSeconds. Choices and content have to be
 * in place before the build. Elapsed time picks the phase of the level: at 7 seconds the countdown
 * is still running, and by 8 to 9 seconds play has begun.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "derby/DamageManager.h"
#include "derby/JointsManager.h"
#include "derby/MirrorBreak.h"
#include "derby/VehicleEffect.h"
#include "game/LaunchOptions.h"
#include "game/content/LevelReader.h"
#include "game/content/VehicleReader.h"
#include "game/scenes/AutopilotEngage.h"
#include "game/scenes/ContentBuilders.h"
#include "game/scenes/SceneBuilders.h"
#include "garage/SteeringWheelRotation.h"
#include "garage/TyreSpin.h"
#include "garage/VehicleController.h"
#include "level/GameComplete.h"
#include "level/GameCompleteCheck.h"
#include "level/GameController.h"
#include "level/GameFailOnObjects.h"
#include "level/GameFailed.h"
#include "level/GameplayScreensHandler.h"
#include "level/TextAppearence.h"
#include "level/Timer.h"
#include "platform/adsdk/AdSandbox.h"
#include "platform/core/Reflection.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/FollowTargetCamera.h"
#include "platform/render/FramePlan.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/services/Application.h"
#include "platform/services/Input.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/vehicle/AIDriver.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarInput.h"
#include "platform/vehicle/VehicleManager.h"
#include "support/FreshProcess.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;

// The gameplay scene built straight from content files, on a fresh preference store.
class GameplaySceneTest : public ::testing::Test {
protected:
    // The data path and the preference store are set before the runtime exists, so whatever the
    // runtime or a scene reads comes from this test's folder. The content folder stays unused
    // until UseContent points at it; without that call the shipped files are read. The log capture
    // comes last, so Errors counts only what is logged after set-up.
    void SetUp() override {
        process_.emplace("gameplay");
        root = process_->folder();
        fs::create_directories(root / "data");
        fs::create_directories(root / "content");
        engine::Application::SetPersistentDataPath(root / "data");
        engine::PlayerPrefs::Open(root / "data" / "prefs.sqlite");
        rt = std::make_unique<engine::Runtime>();
        log = std::make_unique<engine::LogCapture>();
    }
    // Undoes SetUp in reverse. The runtime goes while the preferences are still open, because a
    // component may write one as it is destroyed, and the process folder goes last because the
    // store's file lies in it. Some tests call this and SetUp themselves to start over between
    // cases.
    void TearDown() override {
        log.reset();
        rt.reset();
        engine::PlayerPrefs::Close();
        process_.reset();
    }

    // Content from the given texts instead of the shipped files.
    void UseContent(const std::string& levels, const std::string& vehicles) {
        // Call this before building the scene, which is when the content is read. An empty text
        // writes no file at all, so it means a missing file and not an empty one.
        engine::Application::SetDataPath(root / "content");
        if (!levels.empty()) std::ofstream(root / "content" / "levels.json") << levels;
        if (!vehicles.empty()) std::ofstream(root / "content" / "vehicles.json") << vehicles;
    }
    // Has the effect of launching with the autopilot option. The options are process-wide and
    // belong to no scene, so this can come before the build.
    void Autopilot() {
        zunk::LaunchOptions options;
        options.autopilot = true;
        zunk::LaunchOptions::SetCurrent(options);
    }
    // Looked up on each call and not stored, because a test that rebuilds the scene gets another
    // controller.
    zunk::GameController* Controller() { return zunk::GameController::Instance.get(); }
    // Counts the lines that are at error level and also contain the fragment. A warning with the
    // same text does not count. The comparison yields 0 or 1, which is added directly.
    int Errors(const std::string& fragment) const {
        int n = 0;
        for (const auto& line : log->Lines())
            n += line.level == engine::LogLevel::Error && line.text.find(fragment) != std::string::npos;
        return n;
    }
    // Steps at 60 frames a second: 0.5 seconds is 30 frames and 7.6 seconds is 456. The added half
    // rounds to the nearest frame, so a product that lands just under a whole number does not lose
    // one.
    void RunSeconds(double seconds) { rt->RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }

    // Optional, so that TearDown can end it and SetUp can begin another within the same test.
    std::optional<testsupport::FreshProcess> process_;
    fs::path root;
    std::unique_ptr<engine::Runtime> rt;
    std::unique_ptr<engine::LogCapture> log;
};

// The missions, the checkpoint runs and a race, each its own: a race has its halfway gate and
// finish line but neither obstacles nor a fail zone, and pays its own reward. A chase or a derby
// has no zones: it is won by ramming its opponents (ChaseLevelTest, DerbyLevelTest).
TEST_F(GameplaySceneTest, ShippedContentGivesDistinctLevelsAndFiveBreakableCars) {
    zunk::scenes::BuildGameplay();
    zunk::GameController* gc = Controller();
    ASSERT_NE(gc, nullptr);
    EXPECT_EQ(Errors("json"), 0);
    zunk::content::Problems problems;
    // The file is read a second time, as plain records, so that each built level can be compared
    // with its source. The two lists are matched by index, which is why their sizes are asserted
    // equal first.
    const auto records =
        zunk::content::ReadLevelsFile(engine::Application::dataPath() / "levels.json", problems);
    EXPECT_TRUE(problems.empty());
    ASSERT_GT(records.size(), 10u);
    ASSERT_EQ(gc->levelsInfo.size(), records.size());
    EXPECT_EQ(std::count_if(records.begin(), records.end(), [](const auto& r) { return r.race.has_value(); }),
              1);
    for (std::size_t i = 0; i < gc->levelsInfo.size(); ++i) {
        const zunk::LevelInfo& level = gc->levelsInfo[i];
        SCOPED_TRACE("level " + std::to_string(i));
        ASSERT_TRUE(level.playerPos);
        // Levels won by ramming have no zones, so the checks below would not hold for them. Their
        // start position has already been checked.
        if (records[i].chase || records[i].derby) continue;
        // The level's root, the checkpoint chain on the levels that have one, the town on its levels.
        ASSERT_GE(level.levelObjects.size(), 1u);
        // The root is always there and the checkpoint chain is optional, which gives one or two
        // objects; a level in the town may have one more, hence three.
        ASSERT_LE(level.levelObjects.size(), records[i].inTown ? 3u : 2u);
        GameObject* levelRoot = level.levelObjects[0].get();
        EXPECT_TRUE(levelRoot->GetComponentInChildren<zunk::GameComplete>());
        auto* check = levelRoot->GetComponentInChildren<zunk::GameCompleteCheck>();
        ASSERT_TRUE(check);
        EXPECT_TRUE(check->_GC) << "the check zone knows its completion zone";
        // Comparing with earlier levels only covers each pair once. Chase and derby levels are not
        // filtered out on this side, so a mission may not share its text or start with one of them
        // either.
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_NE(level.levelObjText, gc->levelsInfo[j].levelObjText);
            EXPECT_NE(level.playerPos->position(), gc->levelsInfo[j].playerPos->position());
        }
        int obstacles = 0;
        // Looks at direct children of the level's root only, so an obstacle nested deeper would
        // not be counted.
        for (engine::Transform* child : levelRoot->transform().children())
            obstacles += child->gameObject().tag == "Col";
        if (records[i].race) {
            EXPECT_EQ(check->OnCompleteReward, 500);
            EXPECT_EQ(obstacles, 0);
            continue;
        }
        EXPECT_GE(check->OnCompleteReward, 300);
        EXPECT_TRUE(levelRoot->GetComponentInChildren<zunk::GameFailed>());
        EXPECT_GE(obstacles, 1);
    }
    ASSERT_EQ(gc->vehicles.size(), 5u);
    for (const auto& ref : gc->vehicles) {
        GameObject* car = ref.get();
        SCOPED_TRACE(car->name);
        EXPECT_EQ(car->tag, "Player");
        EXPECT_TRUE(car->GetComponent<engine::vehicle::CarController>());
        EXPECT_TRUE(car->GetComponent<engine::Rigidbody>());
        EXPECT_TRUE(car->GetComponent<zunk::VehicleEffect>());
        EXPECT_TRUE(car->GetComponent<zunk::GameFailOnObjects>());
        int hinges = 0, fixed = 0, mirrors = 0, managed = 0;
        // The parts hang directly under the car. A mirror is counted twice in this loop, once for
        // its fixed joint and once as a mirror.
        for (engine::Transform* child : car->transform().children()) {
            GameObject& part = child->gameObject();
            hinges += part.GetComponent<engine::HingeJoint>() != nullptr;
            fixed += part.GetComponent<engine::FixedJoint>() != nullptr;
            mirrors += part.GetComponent<zunk::MirrorBreak>() != nullptr;
            managed += part.GetComponent<zunk::JointsManager>() != nullptr;
        }
        EXPECT_EQ(hinges, 3) << "two doors and the bonnet";
        EXPECT_EQ(fixed, 4) << "two bumpers and two mirrors";
        EXPECT_EQ(mirrors, 2);
        // Every jointed part has a manager. The mirrors are already among the fixed joints, so the
        // total is 3 + 4 = 7, not 9.
        EXPECT_EQ(managed, hinges + fixed);
    }
    auto* screens = engine::FindObjectOfType<zunk::GameplayScreensHandler>();
    ASSERT_NE(screens, nullptr);
    EXPECT_TRUE(screens->GiveCardOnLevelComplete);  // rewards.json gives card gifts
    EXPECT_TRUE(GameObject::FindWithTag(zunk::DamageManager::kTag));
    // Screens can be inactive until they are needed, so the search has to include inactive
    // objects.
    for (const char* screen : {"PauseScreen", "GameCompleteScreen", "GameFailScreen", "RandomCardScreen"})
        EXPECT_TRUE(GameObject::FindIncludingInactive(screen)) << screen;
}

TEST_F(GameplaySceneTest, ChosenLevelAndVehicleArePlayedWithTheTypedObjective) {
    engine::PlayerPrefs::SetInt("SelectedLevel", 3);
    engine::PlayerPrefs::SetInt("SelectedVehicleNum", 2);
    zunk::scenes::BuildGameplay();
    zunk::GameController* gc = Controller();
    // Taken before any frame runs, while the scene is still as it was built. The first frames type
    // out the objective, place the car and remove what was not chosen.
    const std::string objective = gc->levelsInfo[3].levelObjText;
    const engine::Vector3 start = gc->levelsInfo[3].playerPos->position();
    RunSeconds(0.5);
    ASSERT_TRUE(gc->selectedVehicle);
    EXPECT_EQ(gc->selectedVehicle.get(), gc->vehicles[2].get());
    // The vector keeps its length when cars are removed. The entry of a destroyed car tests as
    // false, so index 2 still means the chosen one.
    EXPECT_FALSE(gc->vehicles[0]) << "the other cars are gone";
    EXPECT_TRUE(GameObject::Find("Level3"));
    EXPECT_FALSE(GameObject::FindIncludingInactive("Level0"));
    const engine::Vector3 at = gc->selectedVehicle->transform().position();
    // Only x and z are compared, since the height may change as the car settles on its wheels.
    EXPECT_NEAR(at.x, start.x, 0.5f);
    EXPECT_NEAR(at.z, start.z, 0.5f);
    // The text appears gradually, so the label may hold only part of it after half a second. The
    // full text is what can be compared at any moment.
    EXPECT_EQ(gc->ObjectiveText->gameObject().GetComponent<zunk::TextAppearence>()->fullText, objective);
    EXPECT_EQ(engine::vehicle::VehicleManager::ActiveVehicle(),
              gc->selectedVehicle->GetComponent<engine::vehicle::CarController>());
}

TEST_F(GameplaySceneTest, AutopilotWaitsForPlayThenDrivesTheChosenCar) {
    engine::PlayerPrefs::SetInt("SelectedVehicleNum", 1);
    Autopilot();
    zunk::scenes::BuildGameplay();
    zunk::GameController* gc = Controller();
    // The AI driver is attached when the scene is built, to the chosen car alone, and stays
    // disabled until play starts. Its route has to be there already, hence the waypoint check
    // before any frame.
    auto* driver = gc->vehicles[1]->GetComponent<engine::vehicle::AIDriver>();
    ASSERT_NE(driver, nullptr);
    EXPECT_FALSE(gc->vehicles[0]->GetComponent<engine::vehicle::AIDriver>());
    EXPECT_GE(driver->waypointCount(), 3);
    RunSeconds(7.0);
    EXPECT_FALSE(driver->enabled()) << "the countdown is still running";
    // A small speed is allowed, because the car may still move slightly as it settles.
    EXPECT_LT(gc->selectedVehicle->GetComponent<engine::vehicle::CarController>()->speed, 1.0f);
    // This brings the total to 9 seconds, past the end of the countdown and long enough for the
    // car to pick up speed.
    RunSeconds(2.0);
    EXPECT_TRUE(driver->enabled());
    EXPECT_GT(gc->selectedVehicle->GetComponent<engine::vehicle::CarController>()->speed, 5.0f);
}

// An opponent's car answers only to its AI driver: the keyboard held down moves the player's car
// alone, and no zone or checkpoint that looks for the player takes it for one.
TEST_F(GameplaySceneTest, AnOpponentsCarIsDrivenByItsAiAloneAndIsNoPlayer) {
    engine::PlayerPrefs::SetInt("SelectedLevel", 1);  // no lesson holds the keyboard back
    zunk::scenes::BuildGameplay();
    zunk::content::Problems problems;
    // BuildOpponentCar takes a content record and not a built car, so the vehicles file is read
    // again here.
    const std::vector<zunk::content::VehicleRecord> vehicles = zunk::content::ReadVehiclesFile(
        engine::Application::dataPath() / zunk::content::kVehiclesFile, problems);
    ASSERT_FALSE(vehicles.empty());
    // On an open street of the town, clear of the player's start.
    GameObject* opponent = zunk::scenes::BuildOpponentCar(vehicles[0], {123.0f, 0.0f, 20.0f}, 0.0f, "Rival");
    EXPECT_EQ(opponent->tag, zunk::scenes::kOpponentTag);
    EXPECT_EQ(opponent->GetComponent<engine::vehicle::CarInput>(), nullptr);
    auto* ai = opponent->GetComponent<engine::vehicle::AIDriver>();
    // With the AI off, nothing but the keyboard could move this car in the first half of the test.
    ai->SetEnabled(false);
    GameObject* goal = GameObject::Create("RivalGoal");
    // The goal lies 60 units straight ahead of the car, from z 20 to z 80, so driving towards it
    // shows up as a growing z.
    goal->transform().SetLocalPosition({123.0f, 0.0f, 80.0f});
    ai->waypoints.push_back(&goal->transform());
    auto* car = opponent->GetComponent<engine::vehicle::CarController>();

    RunSeconds(8.0);  // past the countdown, so the player's car would drive
    engine::Input::SetKeyState(engine::KeyCode::UpArrow, true);
    RunSeconds(2.0);
    EXPECT_LT(car->speed, 1.0f) << "the keyboard drove the opponent";
    // The control for the check above: the player's car moves, so the key was in force, and the
    // opponent's standing still means something.
    EXPECT_GT(Controller()->selectedVehicle->GetComponent<engine::vehicle::CarController>()->speed, 5.0f);
    // The key is released so that the AI is the only thing driving when the opponent moves next.
    engine::Input::SetKeyState(engine::KeyCode::UpArrow, false);

    ai->SetEnabled(true);
    RunSeconds(3.0);
    EXPECT_GT(car->speed, 5.0f);
    // It started at z 20, so this asks for more than 5 units of progress towards the goal, not
    // just for speed in some direction.
    EXPECT_GT(opponent->transform().position().z, 25.0f);
}

// Without --autopilot the AI driver stays off until it is chosen during play, and choosing it
// off hands the car back.
TEST_F(GameplaySceneTest, WithoutAutopilotTheAiDriverTakesTheCarOnlyWhenChosen) {
    zunk::scenes::BuildGameplay();
    GameObject* chosen = Controller()->vehicles[0].get();
    auto* car = chosen->GetComponent<engine::vehicle::CarController>();
    auto* driver = chosen->GetComponent<engine::vehicle::AIDriver>();
    ASSERT_NE(driver, nullptr);
    // Long enough that an autopilot waiting for play would have engaged, as it does at 9 seconds
    // in the test above.
    RunSeconds(9.0);
    EXPECT_FALSE(driver->enabled()) << "play has started, but nobody asked for the autopilot";
    EXPECT_LT(car->speed, 1.0f);

    zunk::AutopilotEngage::Choose(true);
    // During play the choice takes effect within the call, so the driver is checked before another
    // frame runs. Before play it would only be remembered.
    EXPECT_TRUE(driver->enabled());
    RunSeconds(2.0);
    EXPECT_GT(car->speed, 5.0f);
    EXPECT_TRUE(log->Contains("Autopilot engaged on " + chosen->name));

    zunk::AutopilotEngage::Choose(false);
    EXPECT_FALSE(driver->enabled());
    EXPECT_TRUE(log->Contains("Autopilot released " + chosen->name));
}

// Chosen before the scene is built, the autopilot waits for play like the launch option does;
// a reset of class-wide state forgets the choice.
TEST_F(GameplaySceneTest, AnAutopilotChosenBeforeTheLevelDrivesOncePlayStarts) {
    // There is no car to engage yet, so the choice has to be kept in class-wide state until the
    // level is built and play starts.
    zunk::AutopilotEngage::Choose(true);
    zunk::scenes::BuildGameplay();
    auto* driver = Controller()->vehicles[0]->GetComponent<engine::vehicle::AIDriver>();
    ASSERT_NE(driver, nullptr);
    RunSeconds(7.0);
    EXPECT_FALSE(driver->enabled()) << "the countdown is still running";
    RunSeconds(2.0);
    EXPECT_TRUE(driver->enabled());
    // Class-wide state outlives a scene, so without this reset the choice would carry over into
    // whatever runs next.
    engine::TypeRegistry::ResetClassState();
    EXPECT_FALSE(zunk::AutopilotEngage::Wanted());
}

// Broken content is reported and the scene still builds and runs with what is usable.
TEST_F(GameplaySceneTest, BadContentIsLoggedAndTheSceneStillRuns) {
    // One vehicle with three separate faults: an unknown joint kind, a text where a number belongs
    // and an unknown key. Three cases below each look for one of them, so the reader has to go on
    // after the first fault and report the others too.
    const std::string car = R"({"vehicles": [{"name": "Van", "parts": [{"name": "Wing", "joint": "glue"}],
                                "car": {"topSpeed": "fast", "noSuchField": 1}}]})";
    struct Case {
        const char* name;
        std::string levels;
        std::string vehicles;
        // Part of the expected message, in the order file, record, path, problem. A dash takes the
        // place of the path when the fault lies in the document or record as a whole.
        const char* error;
    };
    // Valid JSON apart from its depth. The reader has to refuse it at its limit of 64 levels,
    // since following 200000 nested lists by recursion could exhaust the stack.
    const std::string deep = R"({"levels": )" + std::string(200000, '[') + std::string(200000, ']') + "}";
    const Case cases[] = {
        {"missing files", "", "", "levels.json: document: -: cannot be read"},
        {"truncated levels", R"({"levels": [ {"name": )", car, "levels.json: document: -: not valid JSON"},
        {"nested 200000 deep", deep, car, "levels.json: document: -: nested deeper than 64 levels"},
        {"wrong top level", R"([1, 2, 3])", R"({"vehicles": 5})",
         "vehicles.json: document: vehicles: must be a list"},
        {"level not an object", R"({"levels": [7]})", car, "levels.json: level 0: -: must be an object"},
        {"bad vector", R"({"levels": [{"start": {"position": [1, "x"]}}]})", car,
         "levels.json: level 0: start.position: must be a list of three numbers"},
        {"bad part joint", R"({"levels": []})", car, "vehicles.json: vehicle 0: parts[0].joint: must be"},
        {"unknown car field", R"({"levels": []})", car,
         "vehicles.json: vehicle 0: car.noSuchField: unknown key"},
        {"rejected car value", R"({"levels": []})", car,
         "vehicles.json: vehicle 0: car.topSpeed: must be a number from 1 to 600 km/h, not \"fast\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with an empty folder and an empty log. Otherwise the missing-files case
        // could find files left from earlier, and an error from one case could satisfy the next.
        TearDown();
        SetUp();
        UseContent(c.levels, c.vehicles);
        zunk::scenes::BuildGameplay();
        // Content is read and reported during the build, so the error is already in the log before
        // any frame runs. At least one match is asked for, as the fragment need not be the whole
        // message.
        EXPECT_GE(Errors(c.error), 1);
        ASSERT_NE(Controller(), nullptr);
        RunSeconds(9.0);  // through the objective, the countdown and into play
        EXPECT_TRUE(GameObject::Find("Canvas"));
    }
}

// The level's time limit comes from its content: the chosen level's clock starts from it when play
// starts and the time-up screen stops the level there; an absent or bad one plays two minutes.
TEST_F(GameplaySceneTest, TheChosenLevelsClockRunsTheTimeLimitOfItsContent) {
    struct Case {
        const char* label;
        const char* level0Limit;  // the key and value, or nothing
        int chosen;
        float limitS;
    };
    // Level 1 has a limit of 40 in each case, while level 0's varies. The second case chooses
    // level 1 with 15 set on level 0, so a clock that took the first level's limit would be
    // caught. A limit of 5 is refused and plays 120, just like an absent one.
    const Case cases[] = {
        {"level 0's own", R"("timeLimit": 15,)", 0, 15.0f},
        {"level 1's own", R"("timeLimit": 15,)", 1, 40.0f},
        {"absent", "", 0, 120.0f},
        {"below the range", R"("timeLimit": 5,)", 0, 120.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        // The limit text brings its own trailing comma, so an empty one still leaves valid JSON.
        UseContent(std::string(R"({"levels": [{)") + c.level0Limit + R"( "start": {"position": [0, 0, 0]}},
                                {"timeLimit": 40, "start": {"position": [400, 0, 0]}}]})",
                   R"({"vehicles": [{"name": "Van"}]})");
        engine::PlayerPrefs::SetInt("SelectedLevel", c.chosen);
        zunk::scenes::BuildGameplay();
        zunk::GameController* gc = Controller();
        ASSERT_NE(gc, nullptr);
        GameObject* timeUp = GameObject::FindIncludingInactive("TimeUpScreen");
        ASSERT_NE(timeUp, nullptr);
        RunSeconds(7.6);
        zunk::Timer* timer = gc->TimeController.get();
        ASSERT_NE(timer, nullptr);
        ASSERT_TRUE(timer->isRunning);
        // CurrentTime is in sixtieths of a second and counts down: a limit of 15 starts at 900.
        // Play began shortly before this point, so up to 14 of them, less than a quarter of a
        // second, may have passed.
        EXPECT_NEAR(timer->CurrentTime, c.limitS * 60.0f, 14.0f);
        // For a limit of 15 this reaches 22.2 seconds in all, with the screen still hidden. Half a
        // second later, at 22.7, it has to be showing. The two checks together pin the end of the
        // clock to that half second.
        RunSeconds(c.limitS - 0.4);
        EXPECT_FALSE(timeUp->activeSelf());
        RunSeconds(0.5);
        EXPECT_TRUE(timeUp->activeSelf());
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), zunk::GameController::kOutcomeTimeScale);
    }
}

// One bad value costs only itself: the car, its timer and the level's reward stay sane.
TEST_F(GameplaySceneTest, ABadValueCostsOnlyItselfAndNeverReachesTheWalletOrThePhysics) {
    // The faults are spread over otherwise usable records: a reward far too large, a fail zone on
    // the start position, props that are not a list, a mirror flag given as text and a negative
    // break force.
    UseContent(R"({"levels": [{"start": {"position": [0, 0, 0]}, "check": {"reward": 1e10},
                                "fail": {"position": [0, 0, 0]}, "props": 5}]})",
               R"({"vehicles": [{"name": "Van", "parts": [
                     {"name": "MirrorLeft", "joint": "fixed", "mirror": "yes", "position": [-1, 0.9, 0.9]},
                     {"name": "Door", "joint": "hinge", "position": [-0.9, 0.75, 0.2], "breakForce": -3}]}]})");
    zunk::scenes::BuildGameplay();
    zunk::GameController* gc = Controller();
    ASSERT_EQ(gc->vehicles.size(), 1u);
    GameObject* van = gc->vehicles[0].get();
    EXPECT_EQ(van->name, "Van");
    int parts = 0;
    for (engine::Transform* child : van->transform().children())
        parts += child->gameObject().GetComponent<zunk::JointsManager>() != nullptr;
    // A fault in one field of a part must not remove the part itself.
    EXPECT_EQ(parts, 2) << "both parts are built";
    auto* door = GameObject::Find("Door");
    ASSERT_TRUE(door);
    // The refused value of -3 leaves the joint at infinity, which means it never breaks.
    EXPECT_TRUE(std::isinf(door->GetComponent<engine::HingeJoint>()->breakForce));
    ASSERT_EQ(gc->levelsInfo.size(), 1u);
    GameObject* level = gc->levelsInfo[0].levelObjects[0].get();
    // 1e10 is above the accepted maximum of 1000000 and would not even fit a 32-bit integer. The
    // level pays 300 instead, and not the largest allowed amount.
    EXPECT_EQ(level->GetComponentInChildren<zunk::GameCompleteCheck>()->OnCompleteReward, 300);
    EXPECT_FALSE(level->GetComponentInChildren<zunk::GameFailed>()) << "a fail zone on the start is left out";
    // Exactly one match: the fault is reported, and not repeated for the same value.
    EXPECT_EQ(
        Errors("levels.json: level 0: check.reward: must be a whole number from 0 to 1000000, not 1e10"), 1);
    EXPECT_EQ(Errors("vehicles.json: vehicle 0: parts[0].mirror: must be true or false, not \"yes\""), 1);

    RunSeconds(9.0);
    EXPECT_TRUE(GameObject::Find("Timer")) << "the level timer runs";
    EXPECT_TRUE(gc->selectedVehicle);
    // The car stands where the fail zone was asked for. Had the zone been built there, the level
    // could have failed as soon as play began.
    EXPECT_FALSE(GameObject::FindIncludingInactive("GameFailScreen")->activeSelf())
        << "the level did not fail at the start";
}

TEST_F(GameplaySceneTest, AFifoInPlaceOfTheLevelsIsReportedWithoutWaiting) {
    UseContent("", R"({"vehicles": [{"name": "Van"}]})");
    // Opening a FIFO for reading blocks until someone opens it for writing, and nobody does here.
    // The reader therefore has to check the kind of file first; if it did not, this test would
    // hang and not fail. UseContent was given no levels text, which leaves the name free, as
    // mkfifo refuses an existing path.
    ASSERT_EQ(::mkfifo((root / "content" / "levels.json").c_str(), 0600), 0);
    zunk::scenes::BuildGameplay();
    EXPECT_EQ(Errors("levels.json: document: -: cannot be read (" +
                     (root / "content" / "levels.json").string() + ": not a regular file)"),
              1);
    // The vehicles file is read on its own, so the trouble with the levels costs no car.
    EXPECT_EQ(Controller()->vehicles.size(), 1u);
}

// ---- what the scene looks like ----------------------------------------------------------------

bool IsZone(const GameObject& go) {
    // Goes by the component that gives a zone its effect, not by name or tag, so renaming a zone
    // in the content does not matter here.
    return go.GetComponent<zunk::GameComplete>() || go.GetComponent<zunk::GameCompleteCheck>() ||
           go.GetComponent<zunk::GameFailed>();
}

TEST_F(GameplaySceneTest, EverythingInTheLevelIsDrawnAndTheCameraFollowsThePlayersCar) {
    zunk::scenes::BuildGameplay();
    RunSeconds(0.5);
    zunk::GameController* gc = Controller();
    auto* groundLook = GameObject::Find("Ground")->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(groundLook, nullptr);
    EXPECT_EQ(groundLook->meshSize, engine::Vector3(5000, 1, 5000));

    GameObject* level = GameObject::Find("Level0");
    ASSERT_NE(level, nullptr);
    int zones = 0;
    for (engine::Transform* child : level->transform().children()) {
        GameObject& go = child->gameObject();
        // Children without a box collider have no size to compare with, so they are passed over.
        if (!go.GetComponent<engine::BoxCollider>()) continue;
        SCOPED_TRACE(go.name);
        auto* look = go.GetComponent<engine::MeshRenderer>();
        ASSERT_NE(look, nullptr);
        ASSERT_TRUE(look->material);
        // What is drawn has to match what the car can touch, so the mesh takes the collider's
        // size.
        EXPECT_EQ(look->meshSize, go.GetComponent<engine::BoxCollider>()->size());
        EXPECT_EQ(look->material->translucent(), IsZone(go)) << "zones are see-through, the rest solid";
        zones += IsZone(go);
    }
    EXPECT_EQ(zones, 3) << "completion, check and fail zones";

    GameObject* car = gc->selectedVehicle.get();
    ASSERT_NE(car, nullptr);
    auto* shell = car->transform().Find("Shell");
    ASSERT_NE(shell, nullptr);
    EXPECT_TRUE(shell->gameObject().GetComponent<engine::MeshRenderer>());
    int parts = 0;
    for (engine::Transform* child : car->transform().children())
        if (child->gameObject().GetComponent<engine::Joint>()) {
            EXPECT_TRUE(child->gameObject().GetComponent<engine::MeshRenderer>()) << child->name();
            ++parts;
        }
    EXPECT_EQ(parts, 7);
    auto* controller = car->GetComponent<engine::vehicle::CarController>();
    for (engine::Transform* wheel :
         {controller->frontLeftWheelTransform.get(), controller->frontRightWheelTransform.get(),
          controller->rearLeftWheelTransform.get(), controller->rearRightWheelTransform.get()}) {
        ASSERT_NE(wheel, nullptr);
        // The mesh may sit on a child of the wheel's transform, so the search includes the
        // children.
        EXPECT_TRUE(wheel->gameObject().GetComponentInChildren<engine::MeshRenderer>()) << wheel->name();
    }

    engine::Camera* camera = engine::Camera::Drawing(*rt);
    ASSERT_NE(camera, nullptr);
    auto* follow = camera->GetComponent<engine::FollowTargetCamera>();
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->target.get(), &car->transform());
    const engine::Vector3 toCar = car->transform().position() - camera->transform().position();
    // The dot product of two unit vectors is the cosine of the angle between them. Above 0.9 means
    // the car is within about 26 degrees of the middle of the view.
    EXPECT_GT(glm::dot(glm::normalize(toCar), camera->transform().forward()), 0.9f) << "the car is in view";
    ASSERT_NE(engine::Light::Shining(*rt), nullptr);
    ASSERT_TRUE(engine::RenderSettings::skybox);

    // The plan describes the frame as data, so draw calls, shadows and batches can be checked
    // without looking at pixels.
    const engine::FramePlan plan = engine::PlanFrame(*rt, 1280, 720, {true, 2048, 1.0f, 4});
    EXPECT_EQ(plan.camera, camera);
    EXPECT_TRUE(plan.shadows);
    EXPECT_LT(plan.DrawCalls(), 100);
    bool carDrawn = false;
    // A batch is recognised by its material, so the car counts as drawn when the material of its
    // shell turns up among the opaque ones.
    for (const engine::DrawBatch& batch : plan.opaque)
        carDrawn |=
            batch.material == shell->gameObject().GetComponent<engine::MeshRenderer>()->material.get();
    EXPECT_TRUE(carDrawn);
}

TEST_F(GameplaySceneTest, EachCarHasItsOwnClearlyDifferentPaint) {
    zunk::scenes::BuildGameplay();
    std::vector<engine::Color> paints;
    // No frame has run yet, so the cars that are not chosen still exist and can be compared.
    for (const auto& ref : Controller()->vehicles)
        paints.push_back(ref->transform()
                             .Find("Shell")
                             ->gameObject()
                             .GetComponent<engine::MeshRenderer>()
                             ->material->color);
    ASSERT_GE(paints.size(), 3u);
    for (std::size_t i = 0; i < paints.size(); ++i)
        for (std::size_t j = 0; j < i; ++j) {
            // The distance is the largest difference in a single channel. Red (1, 0, 0) against
            // (1, 0.2, 0.2) gives 0.2 and would be too close; against (0, 0, 1) it gives 1.
            const float apart =
                std::max({std::abs(paints[i].r - paints[j].r), std::abs(paints[i].g - paints[j].g),
                          std::abs(paints[i].b - paints[j].b)});
            EXPECT_GT(apart, 0.3f) << i << " and " << j;
        }
}

// The chosen car drives in the colour stored for it, code 0 being its own from the content.
TEST_F(GameplaySceneTest, EachOfTheFiveCarsIsDrawnInThePaintChosenForIt) {
    struct Case {
        int code;
        std::optional<engine::Color> color;  // none: the car's own
    };
    // The index is the vehicle's number, so car 0 gets code 4 and car 4 gets code 0. The colours
    // are compared exactly, which is why the yellow is written as fractions of 255 and not as
    // rounded decimals.
    const Case cases[] = {{4, engine::Color{1, 0, 0, 1}},
                          {3, engine::Color{1, 1, 1, 1}},
                          {9, engine::Color{0, 0, 0, 1}},
                          {5, engine::Color{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}},
                          {0, std::nullopt}};
    // Returns the material and not just its colour, so the caller can also check that two parts
    // share the same one.
    const auto paintOf = [](GameObject& car) {
        return car.transform().Find("Shell")->gameObject().GetComponent<engine::MeshRenderer>()->material;
    };
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE("vehicle " + std::to_string(n));
        // The old runtime is destroyed before the next is made, so two are never alive together.
        // Preferences stay open through the loop: the chosen number is overwritten each time,
        // while the colours of earlier cars remain stored.
        rt.reset();
        rt = std::make_unique<engine::Runtime>();
        engine::PlayerPrefs::SetInt("SelectedVehicleNum", n);
        engine::PlayerPrefs::SetInt("CarColor" + std::to_string(n), cases[n].code);
        zunk::scenes::BuildGameplay();
        zunk::GameController* gc = Controller();
        ASSERT_EQ(gc->vehicles.size(), 5u);
        std::vector<engine::Color> own;
        // Read before any frame runs, because the stored paint later replaces the colour in the
        // chosen car's material.
        for (const auto& ref : gc->vehicles) own.push_back(paintOf(*ref)->color);
        RunSeconds(2.5);  // past the paint's half second and the spawn blink
        GameObject* car = gc->vehicles[static_cast<std::size_t>(n)].get();
        ASSERT_EQ(gc->selectedVehicle.get(), car);
        auto* looks = car->GetComponent<zunk::VehicleController>();
        ASSERT_NE(looks, nullptr);
        EXPECT_EQ(looks->CarId, n);
        EXPECT_EQ(looks->DefaultCarColor, own[static_cast<std::size_t>(n)]);
        const auto paint = paintOf(*car);
        EXPECT_EQ(paint->color, cases[n].color.value_or(own[static_cast<std::size_t>(n)]));
        // The same material is expected, not merely an equal colour, so painting the body paints
        // the door with it.
        EXPECT_EQ(
            car->transform().Find("DoorLeft")->gameObject().GetComponent<engine::MeshRenderer>()->material,
            paint)
            << "the doors are painted with the body";
        const engine::FramePlan plan = engine::PlanFrame(*rt, 1280, 720, {true, 2048, 1.0f, 4});
        bool drawn = false;
        for (const engine::DrawBatch& batch : plan.opaque) drawn |= batch.material == paint.get();
        EXPECT_TRUE(drawn) << "the chosen car is drawn in its paint";
        // A fan that stands still would read 0. The sign is dropped because the direction of its
        // turn does not matter here.
        EXPECT_GT(std::abs(car->transform().Find("RadiatorFan")->localEulerAngles().z), 0.0f)
            << "the fan runs";
    }
}

TEST_F(GameplaySceneTest, TheWheelsRollAndTheFrontOnesSteer) {
    // Level 0 frees the controls lesson by lesson; level 2 starts with the open quay on its right.
    engine::PlayerPrefs::SetInt("SelectedLevel", 2);
    zunk::scenes::BuildGameplay();
    RunSeconds(8.0);  // into play
    engine::Input::SetAxisOverride("Vertical", 1.0f);
    engine::Input::SetAxisOverride("Horizontal", 1.0f);
    RunSeconds(1.5);
    GameObject* car = Controller()->selectedVehicle.get();
    auto* controller = car->GetComponent<engine::vehicle::CarController>();
    // A wheel's axle and rim in the car's own space.
    const auto inCar = [&](engine::Transform* wheel, engine::Vector3 local) {
        // Takes a direction from the wheel's space to the world and from there into the car's
        // space, so the turning of the car itself does not count as turning of a wheel.
        return glm::inverse(car->transform().rotation()) * (wheel->rotation() * local);
    };
    engine::Transform* front = controller->frontLeftWheelTransform.get();
    engine::Transform* rear = controller->rearLeftWheelTransform.get();
    // The axle of a straight wheel points along x and has no z part. Turned by an angle, its z
    // part is the sine of it, so 0.05 is about 3 degrees. Rolling turns the wheel about this axle
    // and leaves it unchanged, so only steering shows here.
    EXPECT_GT(std::abs(inCar(front, {1, 0, 0}).z), 0.05f) << "the front wheel is turned";
    EXPECT_LT(std::abs(inCar(rear, {1, 0, 0}).z), 1e-3f) << "the rear wheel is not";
    const engine::Vector3 rim = inCar(rear, {0, 1, 0});
    rt->RunFrames(3);
    // Compares a point on the rim with itself three frames later. A dot product below 0.9999 means
    // it has moved by more than about 0.8 degrees.
    EXPECT_LT(glm::dot(rim, inCar(rear, {0, 1, 0})), 0.9999f) << "the wheel rolls";
    auto* steering = car->GetComponentInChildren<zunk::SteeringWheelRotation>();
    ASSERT_NE(steering, nullptr);
    EXPECT_EQ(steering->RB.get(), car->GetComponent<engine::Rigidbody>());
    EXPECT_GT(steering->steerWheelAngle, 5.0f) << "the driver's wheel is turned the way the car steers";
    // The overrides are set on the input and not on the scene, so they are given back once the
    // checks are done.
    engine::Input::ClearAxisOverride("Vertical");
    engine::Input::ClearAxisOverride("Horizontal");
}

TEST_F(GameplaySceneTest, ABrokenOffPartIsStillDrawnWhereItFallsAndAShatteredMirrorLooksCracked) {
    zunk::scenes::BuildGameplay();
    // Car 0 is the one played when no choice is stored, so it is still there after the first
    // frames have removed the others.
    GameObject* car = Controller()->vehicles[0].get();
    GameObject* door = &car->transform().Find("DoorLeft")->gameObject();
    // So low that the ordinary load on the door breaks the joint, with no crash needed.
    door->GetComponent<engine::HingeJoint>()->breakForce = 0.01f;
    RunSeconds(2.0);
    // Breaking removes the joint but not the door, which has to live on as an object of its own.
    ASSERT_FALSE(door->IsDestroyed());
    EXPECT_FALSE(door->GetComponent<engine::HingeJoint>()) << "the joint broke";
    auto* look = door->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(look, nullptr);
    EXPECT_TRUE(look->isActiveAndEnabled());
    // The fourth column of the matrix holds the translation, so this is where the mesh is drawn.
    // It must follow the fallen door and not stay behind at the car.
    const engine::Vector3 drawnAt(look->MeshToWorld()[3]);
    EXPECT_LT(glm::distance(drawnAt, door->transform().position()), 1e-3f);

    GameObject* mirror = &car->transform().Find("MirrorLeft")->gameObject();
    // Called directly, so that the cracked look is checked without having to stage a collision.
    mirror->GetComponent<zunk::MirrorBreak>()->Shatter();
    EXPECT_EQ(mirror->GetComponent<engine::MeshRenderer>()->material->name(), "MirrorCracked");
}

TEST_F(GameplaySceneTest, AZoneTheLevelHidesKeepsItsTriggerAndIsNotDrawn) {
    // Only the check zone is marked as not visible. The completion zone leaves the key out and is
    // the comparison: it has to keep its renderer, so the missing one is due to the key and not to
    // zones in general.
    UseContent(R"({"levels": [{"name": "Hidden", "start": {"position": [0, 0, 0]},
        "completion": {"position": [0, 1.5, 40]}, "check": {"position": [0, 1.5, 70], "visible": false}}]})",
               "");
    zunk::scenes::BuildGameplay();
    GameObject* check = GameObject::FindIncludingInactive("CheckZone");
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->GetComponent<zunk::GameCompleteCheck>());
    EXPECT_TRUE(check->GetComponent<engine::BoxCollider>()->isTrigger());
    EXPECT_FALSE(check->GetComponent<engine::MeshRenderer>());
    EXPECT_TRUE(GameObject::FindIncludingInactive("CompletionZone")->GetComponent<engine::MeshRenderer>());
}

TEST_F(GameplaySceneTest, TheMenusClearToTheirOwnColour) {
    zunk::scenes::BuildMainMenu();
    engine::Camera* camera = engine::Camera::Drawing(*rt);
    ASSERT_NE(camera, nullptr);
    EXPECT_FALSE(camera->drawSky);
    const engine::FramePlan plan = engine::PlanFrame(*rt, 1280, 720, {});
    EXPECT_EQ(plan.clearColor, camera->backgroundColor);
    // With the sky off and nothing to draw, the clear colour is what fills the frame behind the
    // menu.
    EXPECT_EQ(plan.DrawCalls(), 0);
}

}  // namespace
