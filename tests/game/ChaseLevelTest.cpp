#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "derby/ChaseDamageManager.h"
#include "derby/ChaseJointsManager.h"
#include "derby/ChaseMirrorBreak.h"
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

// The shipped gameplay scene at its first chase level, found by its record.
class ChaseLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        process_.emplace("chase");
        fs::create_directories(process_->folder() / "data");
        engine::Application::SetPersistentDataPath(process_->folder() / "data");
        engine::PlayerPrefs::Open(process_->folder() / "data" / "prefs.sqlite");
        rt = std::make_unique<engine::Runtime>();
        zunk::content::Problems problems;
        const auto levels =
            zunk::content::ReadLevelsFile(engine::Application::dataPath() / zunk::content::kLevelsFile, problems);
        for (std::size_t i = 0; i < levels.size() && chaseLevel < 0; ++i)
            if (levels[i].chase) chaseLevel = static_cast<int>(i);
        ASSERT_GE(chaseLevel, 0) << "the shipped levels hold a chase";
        engine::PlayerPrefs::SetInt("SelectedLevel", chaseLevel);
        engine::PlayerPrefs::SetInt("TotalCoins", 0);
    }
    void TearDown() override {
        rt.reset();
        engine::PlayerPrefs::Close();
        process_.reset();
    }
    void RunSeconds(double seconds) { rt->RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }
    zunk::GameController& Controller() { return *zunk::GameController::Instance; }
    zunk::ChaseDamageManager* Opponent() { return engine::FindObjectOfType<zunk::ChaseDamageManager>(); }
    // Play has started (the objective and countdown are over) and the opponent is wrecked.
    void PlayAndWreck() {
        RunSeconds(8.0);
        Opponent()->carDamaged(Opponent()->totalHealthValue);
        ASSERT_TRUE(Opponent()->isDead);
    }

    std::optional<testsupport::FreshProcess> process_;
    std::unique_ptr<engine::Runtime> rt;
    int chaseLevel = -1;
};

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
    EXPECT_EQ(ram->pursuitTarget.get(), &opponent->transform());
    int parts = 0, mirrors = 0;
    for (engine::Transform* child : opponent->transform().children()) {
        auto* joints = child->gameObject().GetComponent<zunk::ChaseJointsManager>();
        if (!joints) continue;
        ++parts;
        EXPECT_EQ(joints->carDamage.get(), opponent);
        EXPECT_GT(joints->jointDamageValue, 0);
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
    engine::PlayerPrefs::SetInt("SelectedLevel", 0);
    zunk::scenes::BuildGameplay();
    EXPECT_EQ(Opponent(), nullptr);
    EXPECT_EQ(GameObject::FindIncludingInactive("OpponentHealth"), nullptr);
    EXPECT_NE(engine::FindObjectOfType<zunk::GameComplete>(), nullptr);
}

// The wreck wins the chase: the clock stops, so it cannot run out while the wreck burns; once the
// player's car has gone the level completes with its reward, and the camera looks at the wreck.
TEST_F(ChaseLevelTest, TheWreckCompletesTheLevelOnceWithItsReward) {
    zunk::scenes::BuildGameplay();
    PlayAndWreck();
    auto* view = engine::FindObjectOfType<engine::FollowTargetCamera>();
    RunSeconds(0.5);
    EXPECT_FALSE(Controller().TimeController->isRunning) << "a won chase keeps no clock";
    RunSeconds(5.6);
    EXPECT_FALSE(Controller().selectedVehicle) << "the player's car has left the scene";
    EXPECT_EQ(view->target.get(), &Opponent()->transform());
    EXPECT_TRUE(Controller().gameFailedOrCompleted);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TotalCoins"), engine::PlayerPrefs::GetInt("GameCompleteReward"));
    EXPECT_GT(engine::PlayerPrefs::GetInt("TotalCoins"), 0);
    RunSeconds(3.5);
    EXPECT_TRUE(GameObject::Find("RandomCardScreen") || GameObject::Find("GameCompleteScreen"));
    const int coins = engine::PlayerPrefs::GetInt("TotalCoins");
    engine::Time::SetTimeScale(1.0f);
    RunSeconds(10.0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TotalCoins"), coins) << "paid once";
    EXPECT_EQ(GameObject::Find("TimeUpScreen"), nullptr);
}

// A failure the level accepted first (the player hit an obstacle while the opponent burned) stands.
TEST_F(ChaseLevelTest, AFailureDuringTheWreckStandsAndPaysNothing) {
    zunk::scenes::BuildGameplay();
    PlayAndWreck();
    RunSeconds(2.0);
    Controller().GameFailed();
    RunSeconds(3.5);
    ASSERT_NE(GameObject::Find("GameFailScreen"), nullptr);
    engine::Time::SetTimeScale(1.0f);
    engine::LogCapture log;
    RunSeconds(6.0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TotalCoins"), 0);
    EXPECT_EQ(GameObject::Find("GameCompleteScreen"), nullptr);
    EXPECT_EQ(log.Count("the wreck completes nothing"), 1);
}

}  // namespace
