// The shipped checkpoint runs as built from levels.json, driven by the autopilot on the real
// physics and triggers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/LaunchOptions.h"
#include "game/content/LevelReader.h"
#include "game/content/Problems.h"
#include "game/scenes/SceneBuilders.h"
#include "level/CheckPoint.h"
#include "level/CheckPointsManager.h"
#include "level/DistanceBasedCheckpointPosition.h"
#include "level/GameComplete.h"
#include "level/GameCompleteCheck.h"
#include "level/GameController.h"
#include "level/SetTargetProgressOnEnable.h"
#include "level/TargetProgress.h"
#include "level/Timer.h"
#include "platform/core/Runtime.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/WorldSpaceCanvas.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"
#include "support/FreshRuntime.h"

namespace {

using engine::GameObject;

// The levels of the shipped list that have checkpoints: their place in it and their record.
std::vector<std::pair<int, zunk::content::LevelRecord>> CheckpointLevels() {
    // Filled by the reader but not looked at here; the tests judge the levels that come back.
    zunk::content::Problems problems;
    const auto levels =
        zunk::content::ReadLevelsFile(engine::Application::dataPath() / zunk::content::kLevelsFile, problems);
    std::vector<std::pair<int, zunk::content::LevelRecord>> found;
    // The index is kept beside the record because it is the value stored as SelectedLevel. Records
    // are copied, since the list they come from ends with this function.
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (!levels[i].checkpoints.empty()) found.emplace_back(static_cast<int>(i), levels[i]);
    return found;
}

// Adds a log capture to the fresh runtime. It is made after the base set-up and released before
// the base tear-down.
class CheckpointRunTest : public testsupport::FreshRuntimeTest {
protected:
    CheckpointRunTest() : FreshRuntimeTest("checkpointrun") {}
    void SetUp() override {
        FreshRuntimeTest::SetUp();
        log = std::make_unique<engine::LogCapture>();
    }
    void TearDown() override {
        log.reset();
        FreshRuntimeTest::TearDown();
    }
    // The level built and started: its chain, once the controller has activated it.
    zunk::CheckPointsManager* Play(int level, bool autopilot) {
        // The options are set on every call, with the autopilot on or off, so a run does not
        // inherit the choice of an earlier one. They and the level must be in place before the
        // build.
        zunk::LaunchOptions options;
        options.autopilot = autopilot;
        zunk::LaunchOptions::SetCurrent(options);
        engine::PlayerPrefs::SetInt("SelectedLevel", level);
        zunk::scenes::BuildGameplay();
        rt->Step();
        // Null when no chain is found, so callers assert on it before use.
        return engine::FindObjectOfType<zunk::CheckPointsManager>();
    }
    std::unique_ptr<engine::LogCapture> log;
};

TEST_F(CheckpointRunTest, ShippedRunsHaveFiveOrMoreGatesEachWithItsMarker) {
    const auto levels = CheckpointLevels();
    ASSERT_EQ(levels.size(), 3u);
    for (const auto& [index, record] : levels) {
        SCOPED_TRACE("level " + std::to_string(index));
        EXPECT_GE(record.checkpoints.size(), 5u);
        zunk::CheckPointsManager* chain = Play(index, false);
        ASSERT_NE(chain, nullptr);
        // One link more than the record has checkpoints, because the finish is part of the chain:
        // five checkpoints make six links.
        ASSERT_EQ(chain->CheckPoints.size(), record.checkpoints.size() + 1);
        EXPECT_TRUE(chain->CheckPoints.back()->GetComponent<zunk::GameComplete>()) << "the finish comes last";
        EXPECT_EQ(chain->gameObject().transform().parent()->gameObject().name,
                  "Level" + std::to_string(index));
        // Leaves out the last link, the finish, which is not a gate. Writing i + 1 on the left
        // avoids subtracting from an unsigned size.
        for (std::size_t i = 0; i + 1 < chain->CheckPoints.size(); ++i) {
            GameObject* gate = chain->CheckPoints[i].get();
            EXPECT_TRUE(gate->GetComponent<zunk::CheckPoint>());
            EXPECT_TRUE(gate->GetComponent<zunk::SetTargetProgressOnEnable>());
            EXPECT_TRUE(gate->GetComponentInChildren<zunk::DistanceBasedCheckpointPosition>(true));
            EXPECT_TRUE(gate->GetComponentInChildren<engine::WorldSpaceCanvas>(true));
        }
        rt.reset();  // a fresh scene for the next level
        // The reset has to come first: assigning straight away would construct the new runtime
        // while the old one was still alive.
        rt = std::make_unique<engine::Runtime>();
    }
}

// Drives each run to its end and notes which link of the chain is active in each frame, so the
// order of the checkpoints is observed from outside instead of being read from the chain.
TEST_F(CheckpointRunTest, TheAutopilotPassesEveryCheckpointInOrderAndCompletesTheRun) {
    for (const auto& [index, record] : CheckpointLevels()) {
        SCOPED_TRACE("level " + std::to_string(index));
        // The loop below ends at the completion line, so one left over from the previous level
        // would stop it before the first frame.
        log->Clear();
        engine::PlayerPrefs::SetInt("TotalCoins", 0);
        zunk::CheckPointsManager* chain = Play(index, true);
        ASSERT_NE(chain, nullptr);
        // A copy of the references, so the indices stay fixed whatever the chain does to its own
        // list. A link may be gone later, which the loop allows for.
        std::vector<engine::Ref<GameObject>> links = chain->CheckPoints;
        std::vector<std::size_t> revealed;
        auto* progress = engine::FindObjectOfType<zunk::TargetProgress>();
        ASSERT_NE(progress, nullptr);
        float highest = 0.0f;
        // Allows 3600 frames, one minute at 60 a second. The loop can also end by running out, so
        // completion is asserted after it.
        for (int frame = 0; frame < 60 * 60 && !log->Contains("Game is Completed"); ++frame) {
            rt->Step();
            int shown = 0;
            for (std::size_t i = 0; i < links.size(); ++i) {
                GameObject* link = links[i].get();
                if (!link || !link->activeSelf()) continue;
                ++shown;
                // Notes a link only when it differs from the last one noted, so a gate shown for
                // 200 frames counts once. Going back would still show: 0, 1, 0 does not match the
                // expected order.
                if (revealed.empty() || revealed.back() != i) revealed.push_back(i);
            }
            ASSERT_LE(shown, 1) << "at frame " << frame;
            // Progress counts only while the bar points at the first checkpoint, and the highest
            // value is kept because the target moves on once that gate is passed.
            if (progress->Target.get() == &links[0]->transform())
                highest = std::max(highest, progress->ProgressPercentage);
        }
        ASSERT_TRUE(log->Contains("Game is Completed"));
        EXPECT_FALSE(log->Contains("Game is Failed"));
        std::vector<std::size_t> inOrder;
        for (std::size_t i = 0; i < links.size(); ++i) inOrder.push_back(i);
        EXPECT_EQ(revealed, inOrder);
        EXPECT_GT(highest, 80.0f) << "the bar climbed toward the first checkpoint";
        EXPECT_TRUE(engine::FindObjectOfType<zunk::Timer>()->CurrentTime > 0.0f) << "within the time limit";
        // Coins were set to zero before the run, so the total is exactly what this run paid.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("TotalCoins"), record.checkRewardCoins);
        rt.reset();  // a fresh scene for the next level
        rt = std::make_unique<engine::Runtime>();
    }
}

// The finish shows only after the last checkpoint, so a player who skips them meets the check
// zone without having passed the completion zone: the level fails.
TEST_F(CheckpointRunTest, SkippingTheCheckpointsFailsTheRunAtTheCheckZone) {
    const auto levels = CheckpointLevels();
    ASSERT_FALSE(levels.empty());
    // The names refer into levels, which therefore has to stay alive for the whole test.
    const auto& [index, record] = levels.front();
    zunk::CheckPointsManager* chain = Play(index, false);
    ASSERT_NE(chain, nullptr);
    GameObject* finish = chain->CheckPoints.back().get();
    // 480 frames, or eight seconds. The finish must still be hidden then, as no checkpoint has
    // been passed.
    rt->RunFrames(60 * 8);  // play has started
    EXPECT_FALSE(finish->activeSelf());
    GameObject* car = zunk::GameController::Instance->selectedVehicle.get();
    // Puts the car at the completion zone, one unit below its stated position. The finish is
    // inactive, so being there must not count as passing it.
    car->transform().SetPosition(record.completion.positionM - engine::Vector3(0.0f, 1.0f, 0.0f));
    // Gives the physics some frames to notice the car in its new place before it is moved again.
    rt->RunFrames(10);
    car->transform().SetPosition(record.check.positionM - engine::Vector3(0.0f, 1.0f, 0.0f));
    rt->RunFrames(10);
    // The check zone is where the run is judged: without the completion zone passed first, the
    // result is a failure and no completion is logged.
    EXPECT_TRUE(log->Contains("Game is Failed"));
    EXPECT_FALSE(log->Contains("Game is Completed"));
}

}  // namespace
