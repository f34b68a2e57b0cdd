/*
 * Builds the gameplay scene from the levels file and runs it frame by frame, to check how chases
 * and derbies start, are won and are lost. The fixture gives the test a folder and a preference
 * store of its own, looks for the first level its Wanted accepts and stores that index as
 * SelectedLevel. What a test wants the scene to read must be stored before BuildGameplay; after
 * that it advances time with RunSeconds and deals damage directly through carDamaged. Results are
 * read from scene objects, stored coins and captured log lines. The derby fixture overrides
 * Wanted, so the same set-up lands on a derby level instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "derby/ChaseDamageManager.h"
#include "derby/ChaseJointsManager.h"
#include "derby/ChaseMirrorBreak.h"
#include "derby/DerbyTargeting.h"
#include "game/content/LevelReader.h"
#include "game/scenes/SceneBuilders.h"
#include "level/ChaseComplete.h"
#include "level/GameComplete.h"
#include "level/GameController.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/FollowTargetCamera.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"
#include "platform/ui/Slider.h"
#include "platform/vehicle/AIDriver.h"
#include "support/FreshProcess.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;

// The shipped gameplay scene at its first chase level (or derby, for DerbyLevelTest), found by
// its record.
class ChaseLevelTest : public ::testing::Test {
protected:
    // SetUp calls this after construction, so an override in a derived fixture decides which level
    // is chosen.
    virtual bool Wanted(const zunk::content::LevelRecord& level) const { return level.chase.has_value(); }
    void SetUp() override {
        process_.emplace("chase");
        fs::create_directories(process_->folder() / "data");
        // Both paths lie in the test's own folder, so coins and choices stored by one test do not
        // reach another.
        engine::Application::SetPersistentDataPath(process_->folder() / "data");
        engine::PlayerPrefs::Open(process_->folder() / "data" / "prefs.sqlite");
        rt = std::make_unique<engine::Runtime>();
        zunk::content::Problems problems;
        const auto levels = zunk::content::ReadLevelsFile(
            engine::Application::dataPath() / zunk::content::kLevelsFile, problems);
        // Stops at the first match, because chaseLevel is then no longer negative. With no match
        // it stays -1 and the assertion below ends the set-up, so the test body is not run.
        for (std::size_t i = 0; i < levels.size() && chaseLevel < 0; ++i)
            if (Wanted(levels[i])) chaseLevel = static_cast<int>(i);
        ASSERT_GE(chaseLevel, 0) << "the shipped levels hold one";
        engine::PlayerPrefs::SetInt("SelectedLevel", chaseLevel);
        engine::PlayerPrefs::SetInt("TotalCoins", 0);
    }
    void TearDown() override {
        // The runtime goes first, while the store is still open for anything its objects do as
        // they are destroyed. The store is closed before process_, whose folder holds its file.
        rt.reset();
        engine::PlayerPrefs::Close();
        process_.reset();
    }
    // Converts seconds to frames at 60 a second. Adding 0.5 rounds to the nearest frame instead of
    // cutting off: 5.6 seconds gives 336 frames even if the product comes out a hair under 336.
    void RunSeconds(double seconds) { rt->RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }
    // Needs a built scene: Instance is dereferenced without a check.
    zunk::GameController& Controller() { return *zunk::GameController::Instance; }
    // Finds by type, which suits a chase with its single opponent, and gives null on a level
    // without one. In a derby the player's car carries this component too, so those tests look
    // opponents up by name.
    zunk::ChaseDamageManager* Opponent() { return engine::FindObjectOfType<zunk::ChaseDamageManager>(); }
    // Play has started (the objective and countdown are over) and the opponent is wrecked.
    void PlayAndWreck() {
        // Eight seconds gets past the countdown: the first test below finds the opponent's driver
        // still off after seven and on after eight.
        RunSeconds(8.0);
        // A hit worth the whole health wrecks the car in one call, whatever total the level gives
        // it.
        Opponent()->carDamaged(Opponent()->totalHealthValue);
        ASSERT_TRUE(Opponent()->isDead);
    }

    std::optional<testsupport::FreshProcess> process_;
    std::unique_ptr<engine::Runtime> rt;
    int chaseLevel = -1;
};

// Checks the scene twice: after a single step for how the cars are wired together, then on both
// sides of the moment play starts.
TEST_F(ChaseLevelTest, TheOpponentWaitsForPlayAndTheAutopilotIsSetToRamIt) {
    zunk::scenes::BuildGameplay();
    rt->Step();
    zunk::ChaseDamageManager* opponent = Opponent();
    ASSERT_NE(opponent, nullptr);
    auto* flee = opponent->GetComponent<engine::vehicle::AIDriver>();
    EXPECT_GE(flee->waypointCount(), 2);
    EXPECT_TRUE(flee->loop);
    auto* ram = Controller().selectedVehicle->GetComponent<engine::vehicle::AIDriver>();
    ASSERT_NE(ram, nullptr);
    // Compares addresses, so the autopilot must pursue this very opponent and not merely some
    // target.
    EXPECT_EQ(ram->pursuitTarget.get(), &opponent->transform());
    int parts = 0, mirrors = 0;
    // Looks at direct children only; a child without a joints manager is not a breakable part and
    // is skipped. Each part must report to this opponent's damage manager, or knocking it would
    // not count against the right car.
    for (engine::Transform* child : opponent->transform().children()) {
        auto* joints = child->gameObject().GetComponent<zunk::ChaseJointsManager>();
        if (!joints) continue;
        ++parts;
        EXPECT_EQ(joints->carDamage.get(), opponent);
        EXPECT_GT(joints->jointDamageValue, 0);
        // The comparison adds 1 for a part that also has the mirror component and 0 otherwise, so
        // mirrors are counted among the parts as well.
        mirrors += child->gameObject().GetComponent<zunk::ChaseMirrorBreak>() != nullptr;
    }
    EXPECT_EQ(parts, 7) << "doors, bonnet, bumpers and mirrors";
    EXPECT_EQ(mirrors, 2);
    EXPECT_EQ(engine::FindObjectOfType<zunk::GameComplete>(), nullptr) << "the wreck ends a chase, no zone";

    RunSeconds(7.0);
    EXPECT_FALSE(flee->enabled()) << "the countdown is still running";
    EXPECT_EQ(GameObject::Find("OpponentHealth"), nullptr);
    RunSeconds(1.0);
    EXPECT_TRUE(flee->enabled());
    EXPECT_NE(GameObject::Find("OpponentHealth"), nullptr);
    EXPECT_FLOAT_EQ(opponent->healthSlider->value, 1.0f);
}

TEST_F(ChaseLevelTest, OtherLevelsHaveNoOpponent) {
    // Replaces the chase index stored by SetUp, and must come before the scene is built.
    engine::PlayerPrefs::SetInt("SelectedLevel", 0);
    zunk::scenes::BuildGameplay();
    EXPECT_EQ(Opponent(), nullptr);
    // Searches inactive objects too, so a health bar that was built but merely hidden would fail
    // here.
    EXPECT_EQ(GameObject::FindIncludingInactive("OpponentHealth"), nullptr);
    EXPECT_NE(engine::FindObjectOfType<zunk::GameComplete>(), nullptr);
}

// The wreck wins the chase: the clock stops, so it cannot run out while the wreck burns; once the
// player's car has gone the level completes with its reward, and the camera looks at the wreck.
TEST_F(ChaseLevelTest, TheWreckCompletesTheLevelOnceWithItsReward) {
    zunk::scenes::BuildGameplay();
    PlayAndWreck();
    auto* view = engine::FindObjectOfType<engine::FollowTargetCamera>();
    // The clock is checked soon after the wreck, well before the level completes. The next wait
    // brings the total to 6.1 seconds, by which time the car is gone and the reward paid.
    RunSeconds(0.5);
    EXPECT_FALSE(Controller().TimeController->isRunning) << "a won chase keeps no clock";
    RunSeconds(5.6);
    EXPECT_FALSE(Controller().selectedVehicle) << "the player's car has left the scene";
    EXPECT_EQ(view->target.get(), &Opponent()->transform());
    EXPECT_TRUE(Controller().gameFailedOrCompleted);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TotalCoins"), engine::PlayerPrefs::GetInt("GameCompleteReward"));
    // The equality above would also hold with both values at zero, so this makes sure something
    // was paid.
    EXPECT_GT(engine::PlayerPrefs::GetInt("TotalCoins"), 0);
    RunSeconds(3.5);
    EXPECT_TRUE(GameObject::Find("RandomCardScreen") || GameObject::Find("GameCompleteScreen"));
    const int coins = engine::PlayerPrefs::GetInt("TotalCoins");
    // Sets normal speed again, so that the ten seconds that follow are full game seconds in which
    // a second payment or a time-up could show itself.
    engine::Time::SetTimeScale(1.0f);
    RunSeconds(10.0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TotalCoins"), coins) << "paid once";
    EXPECT_EQ(GameObject::Find("TimeUpScreen"), nullptr);
}

// A failure the level accepted first (the player hit an obstacle while the opponent burned) stands.
TEST_F(ChaseLevelTest, AFailureDuringTheWreckStandsAndPaysNothing) {
    zunk::scenes::BuildGameplay();
    PlayAndWreck();
    // Two seconds into the wreck the level has not completed yet, so the failure is the first
    // result it receives.
    RunSeconds(2.0);
    Controller().GameFailed();
    RunSeconds(3.5);
    ASSERT_NE(GameObject::Find("GameFailScreen"), nullptr);
    engine::Time::SetTimeScale(1.0f);
    // Starts capturing only now, so the count below covers what is logged after the fail screen.
    // Exactly one line is expected: the wreck reaches its end, is turned down once and does not
    // try again.
    engine::LogCapture log;
    RunSeconds(6.0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TotalCoins"), 0);
    EXPECT_EQ(GameObject::Find("GameCompleteScreen"), nullptr);
    EXPECT_EQ(log.Count("the wreck completes nothing"), 1);
}

// ---- the derby arena ---------------------------------------------------------------------------

class DerbyLevelTest : public ChaseLevelTest {
protected:
    bool Wanted(const zunk::content::LevelRecord& level) const override { return level.derby.has_value(); }
    std::vector<zunk::ChaseDamageManager*> Opponents() {
        std::vector<zunk::ChaseDamageManager*> out;
        // Follows the names Opponent1, Opponent2 and so on, and stops at the first number that
        // finds nothing. The result is therefore in number order, and a gap in the numbering would
        // hide the cars after it.
        for (int i = 1; GameObject* car = GameObject::FindIncludingInactive("Opponent" + std::to_string(i));
             ++i)
            out.push_back(car->GetComponent<zunk::ChaseDamageManager>());
        return out;
    }
};

// The event settings as stored; a value the arena cannot play is logged and replaced.
TEST_F(DerbyLevelTest, TheStoredEventSettingsChooseTheOpponentsDamageAndEvent) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* label;
        std::optional<int> opponents;
        std::optional<float> damage;
        int event;
        std::size_t expectedOpponents;  // 0: the arena's own default
        int expectedDamage;             // 0: the arena's own joint damage
        const char* objectiveStart;
        const char* logged;  // "" for nothing
    };
    // A missing opponent count is reported as 0, just like a stored 0. Event 9 falls back to the
    // same objective as event 0.
    const Case cases[] = {
        {"one opponent", 1, std::nullopt, 0, 1, 0, "Last Man Standing: ", ""},
        {"five opponents, hitting half as hard", 5, 0.5f, 1, 5, -2, "Death Match: ", ""},
        {"no choice stored", std::nullopt, std::nullopt, 3, 0, 0,
         "Rock Bottom: ", "\"OpponentsNum\" 0 is not"},
        {"too many", 6, std::nullopt, 2, 0, 0, "Demo Derby: ", "\"OpponentsNum\" 6 is not"},
        {"none", 0, std::nullopt, 2, 0, 0, "Demo Derby: ", "\"OpponentsNum\" 0 is not"},
        {"damage not a number", 2, nan, 0, 2, 0,
         "Last Man Standing: ", "\"DamageValue\": damage strength nan"},
        {"damage out of range", 2, 50.0f, 0, 2, 0,
         "Last Man Standing: ", "\"DamageValue\": damage strength 50"},
        {"no such event", 2, std::nullopt, 9, 2, 0,
         "Last Man Standing: ", "\"SelectedEvent\" 9 names no event"},
    };
    zunk::content::Problems problems;
    const auto levels =
        zunk::content::ReadLevelsFile(engine::Application::dataPath() / zunk::content::kLevelsFile, problems);
    // The index found in SetUp fits this list because it is read from the same file. The reference
    // points into levels, which must outlive the loop.
    const zunk::content::DerbyRecord& derby = *levels[static_cast<std::size_t>(chaseLevel)].derby;
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The old runtime is released before its store is closed, in the same order as in
        // TearDown.
        rt.reset();
        // A store of its own per case: what one case stored is not there in the next.
        engine::PlayerPrefs::Close();
        engine::PlayerPrefs::Open(process_->folder() / "data" /
                                  ("prefs" + std::to_string(++run) + ".sqlite"));
        // The new store is empty, so the level has to be chosen again for each case.
        engine::PlayerPrefs::SetInt("SelectedLevel", chaseLevel);
        rt = std::make_unique<engine::Runtime>();
        // An absent value is not written at all, which lets a case test a missing key as well as a
        // bad one.
        if (c.opponents) engine::PlayerPrefs::SetInt("OpponentsNum", *c.opponents);
        if (c.damage) engine::PlayerPrefs::SetFloat("DamageValue", *c.damage);
        engine::PlayerPrefs::SetInt("SelectedEvent", c.event);
        // Capturing must begin before the build for complaints about the settings to be caught.
        engine::LogCapture log;
        zunk::scenes::BuildGameplay();
        rt->Step();
        const std::vector<zunk::ChaseDamageManager*> opponents = Opponents();
        EXPECT_EQ(opponents.size(),
                  c.expectedOpponents ? c.expectedOpponents : static_cast<std::size_t>(derby.opponents));
        // A negative expectedDamage is a divisor, with the result rounded up for halves: -2 with a
        // joint damage of 5 gives (5 + 1) / 2 = 3, and with 4 gives 5 / 2 = 2 in whole numbers.
        const int damage = c.expectedDamage > 0   ? c.expectedDamage
                           : c.expectedDamage < 0 ? (derby.jointDamage + 1) / -c.expectedDamage
                                                  : derby.jointDamage;
        ASSERT_FALSE(opponents.empty());
        for (engine::Transform* child : opponents[0]->transform().children()) {
            if (auto* joints = child->gameObject().GetComponent<zunk::ChaseJointsManager>()) {
                EXPECT_EQ(joints->jointDamageValue, damage);
            }
        }
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test; the rest of the text is free to vary.
        EXPECT_EQ(Controller().selectedLevelInfo.levelObjText.rfind(c.objectiveStart, 0), 0u)
            << Controller().selectedLevelInfo.levelObjText;
        if (*c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
    }
}

TEST_F(DerbyLevelTest, EveryOpponentWreckedWinsTheDerbyAndThePlayersCarStays) {
    engine::PlayerPrefs::SetInt("OpponentsNum", 2);
    zunk::scenes::BuildGameplay();
    RunSeconds(8.0);
    std::vector<zunk::ChaseDamageManager*> opponents = Opponents();
    ASSERT_EQ(opponents.size(), 2u);
    for (auto* opponent : opponents) {
        EXPECT_TRUE(opponent->GetComponent<engine::vehicle::AIDriver>()->enabled()) << "play has started";
        EXPECT_NE(opponent->GetComponent<zunk::DerbyTargeting>(), nullptr);
    }
    // Relies on 1000 being enough to wreck a car in one hit. Only the first opponent is hit, to
    // show that a single wreck stops that car without ending the derby.
    opponents[0]->carDamaged(1000);
    RunSeconds(0.5);
    EXPECT_TRUE(GameObject::Find("WreckSmoke")) << "a wreck in the arena smokes at once";
    EXPECT_FALSE(opponents[0]->GetComponent<engine::vehicle::AIDriver>()->enabled());
    EXPECT_FALSE(Controller().gameFailedOrCompleted) << "one opponent is still fighting";
    opponents[1]->carDamaged(1000);
    RunSeconds(7.0);
    // This differs from a chase, where the player's car has left the scene by the time the level
    // completes.
    EXPECT_TRUE(Controller().selectedVehicle) << "no wreck in the arena takes the player's car away";
    EXPECT_TRUE(Controller().gameFailedOrCompleted);
    EXPECT_GT(engine::PlayerPrefs::GetInt("TotalCoins"), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TotalCoins"), engine::PlayerPrefs::GetInt("GameCompleteReward"));
}

TEST_F(DerbyLevelTest, ThePlayersCarWreckedLosesTheDerby) {
    zunk::scenes::BuildGameplay();
    RunSeconds(8.0);
    // In a derby the player's car has a damage manager of its own, and wrecking it is what loses
    // the event.
    auto* own = Controller().selectedVehicle->GetComponent<zunk::ChaseDamageManager>();
    ASSERT_NE(own, nullptr);
    own->carDamaged(1000);
    RunSeconds(3.5);
    EXPECT_NE(GameObject::Find("GameFailScreen"), nullptr);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TotalCoins"), 0);
    // Wrecks every opponent after the loss, which would otherwise win the derby, to show that a
    // late win pays nothing.
    for (auto* opponent : Opponents()) opponent->carDamaged(1000);
    engine::Time::SetTimeScale(1.0f);
    RunSeconds(5.0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TotalCoins"), 0) << "the failure stands";
}

}  // namespace
