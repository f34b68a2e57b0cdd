// The shipped race level on the real physics: who starts, what the opponents may and may not
// trigger, and a player at the wrong moment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "derby/PositionController.h"
#include "derby/RaceFinishLine.h"
#include "derby/RaceLapGate.h"
#include "game/LaunchOptions.h"
#include "game/content/LevelReader.h"
#include "game/scenes/SceneBuilders.h"
#include "level/GameComplete.h"
#include "level/GameCompleteCheck.h"
#include "level/GameController.h"
#include "level/GameplayScreensHandler.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Application.h"
#include "platform/services/Input.h"
#include "platform/services/Log.h"
#include "platform/ui/Text.h"
#include "support/FreshProcess.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;

// The first level of the shipped content with a race, found by its record.
int RaceLevel() {
    zunk::content::Problems problems;
    const auto levels =
        zunk::content::ReadLevelsFile(engine::Application::dataPath() / zunk::content::kLevelsFile, problems);
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (levels[i].race) return static_cast<int>(i);
    return -1;
}

class RaceLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        process_.emplace("race");
        fs::create_directories(process_->folder() / "data");
        engine::Application::SetPersistentDataPath(process_->folder() / "data");
        engine::PlayerPrefs::Open(process_->folder() / "data" / "prefs.sqlite");
        rt = std::make_unique<engine::Runtime>();
        log = std::make_unique<engine::LogCapture>();
        level = RaceLevel();
        ASSERT_GE(level, 0) << "the shipped levels have a race";
        engine::PlayerPrefs::SetInt("SelectedLevel", level);
    }
    void TearDown() override {
        engine::Input::ClearAxisOverride("Vertical");
        log.reset();
        rt.reset();
        engine::PlayerPrefs::Close();
        process_.reset();
    }

    void Build(bool autopilot) {
        zunk::LaunchOptions options;
        options.autopilot = autopilot;
        zunk::LaunchOptions::SetCurrent(options);
        zunk::scenes::BuildGameplay();
        rt->Step();
        finish = engine::FindObjectOfType<zunk::RaceFinishLine>();
        ASSERT_NE(finish, nullptr);
        board = engine::FindObjectOfType<zunk::PositionController>(true);
    }
    std::vector<std::string> Opponents() const {
        std::vector<std::string> names;
        rt->ForEachObject([&names](GameObject& go) {
            if (go.tag == "Opponent") names.push_back(go.name);
        });
        return names;
    }
    std::vector<std::string> BoardRows() const {
        return {board->FirstPosNameSlot->text,  board->SecPosNameSlot->text,   board->ThirdPosNameSlot->text,
                board->FourthPosNameSlot->text, board->FifthPosNameSlot->text, board->SixthPosNameSlot->text};
    }
    // Frames until `done`, at most `seconds` of unscaled time; whether it came.
    template <class F>
    bool RunUntil(F done, double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            if (done()) return true;
            rt->Step();
        }
        return done();
    }
    zunk::GameController* Controller() const { return zunk::GameController::Instance.get(); }
    GameObject& CheckZone() const {
        return Controller()
            ->levelsInfo[static_cast<std::size_t>(level)]
            .levelObjects[0]
            ->GetComponentInChildren<zunk::GameCompleteCheck>(true)
            ->gameObject();
    }

    std::optional<testsupport::FreshProcess> process_;
    std::unique_ptr<engine::Runtime> rt;
    std::unique_ptr<engine::LogCapture> log;
    int level = -1;
    zunk::RaceFinishLine* finish = nullptr;
    zunk::PositionController* board = nullptr;
};

// "OpponentsNum" chooses the first opponents of the board's names; none chosen, or a number the
// race cannot start, starts the level's default, and says so.
TEST_F(RaceLevelTest, OpponentsNumStartsTheFirstOpponentsElseTheLevelsDefault) {
    struct Case {
        std::optional<int> stored;
        std::vector<std::string> names;
        const char* logged;
    };
    const Case cases[] = {
        {std::nullopt, {"Charles", "John", "David"}, "Race: no \"OpponentsNum\" chosen; the race's 3 start"},
        {0, {"Charles", "John", "David"}, "Race: no \"OpponentsNum\" chosen; the race's 3 start"},
        {1, {"Charles"}, nullptr},
        {2, {"Charles", "John"}, nullptr},
        {5, {"Charles", "John", "David", "Phillip", "Ben"}, nullptr},
        {6, {"Charles", "John", "David"}, "Race: \"OpponentsNum\" 6 is not from 1 to 5; the race's 3 start"},
        {-2,
         {"Charles", "John", "David"},
         "Race: \"OpponentsNum\" -2 is not from 1 to 5; the race's 3 start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        if (c.stored) engine::PlayerPrefs::SetInt("OpponentsNum", *c.stored);
        engine::LogCapture lines;
        rt.reset();
        rt = std::make_unique<engine::Runtime>();
        Build(false);
        auto names = Opponents();
        std::sort(names.begin(), names.end());
        auto expected = c.names;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected);
        EXPECT_EQ(lines.Count("Race: no \"OpponentsNum\"") + lines.Count("Race: \"OpponentsNum\""),
                  c.logged ? 1 : 0);
        if (c.logged) {
            EXPECT_EQ(lines.Count(c.logged), 1);
        }
    }
}

// With the player standing on the grid the opponents drive their lap through the halfway gate
// and over the line, which counts them, but none of the player's zones hears of them; then the
// time runs out on a board never filled.
TEST_F(RaceLevelTest, OpponentsFinishWithoutTouchingThePlayersZonesAndTheTimeRunsOut) {
    engine::PlayerPrefs::SetInt("OpponentsNum", 5);
    Build(false);
    zunk::GameController* gc = Controller();
    // A clock of two minutes, past the slowest opponent's arrival: the shipped limit is set for a
    // player who races.
    gc->selectedLevelInfo.timeLimitS = 120.0f;
    ASSERT_TRUE(RunUntil([&] { return finish->arrivals.size() == 5u; }, 110.0))
        << finish->arrivals.size() << " opponents finished";
    EXPECT_EQ(finish->playerPlace, 0);
    EXPECT_FALSE(gc->gameFailedOrCompleted);
    auto* completion = gc->levelsInfo[static_cast<std::size_t>(level)]
                           .levelObjects[0]
                           ->GetComponentInChildren<zunk::GameComplete>();
    ASSERT_NE(completion, nullptr) << "the halfway completion zone is still there";
    EXPECT_FALSE(completion->isCollided);
    EXPECT_FALSE(CheckZone().activeSelf()) << "the line's check zone stays closed to opponents";
    EXPECT_EQ(log->Count("Game is"), 0);

    ASSERT_TRUE(RunUntil([&] { return gc->timeUpScreen->activeSelf(); }, 60.0));
    rt->RunFrames(10);
    EXPECT_FALSE(gc->GameCompleteScreen->activeSelf());
    EXPECT_EQ(BoardRows(), std::vector<std::string>(6, ""));
}

// A player who crosses the line at the start, backs over it and crosses it again has done no lap.
TEST_F(RaceLevelTest, BackingOverTheLineAtTheStartNeitherFinishesNorFails) {
    engine::PlayerPrefs::SetInt("OpponentsNum", 1);
    Build(false);
    zunk::GameController* gc = Controller();
    GameObject* car = gc->selectedVehicle.get();
    const float lineZ = finish->transform().position().z;
    ASSERT_TRUE(RunUntil([&] { return gc->Timer->activeSelf(); }, 10.0));
    for (float throttle : {1.0f, -1.0f, 1.0f}) {
        engine::Input::SetAxisOverride("Vertical", throttle);
        const bool past = throttle > 0.0f;
        ASSERT_TRUE(RunUntil(
            [&] {
                return (car->transform().position().z > lineZ + 4.0f) == past &&
                       (car->transform().position().z < lineZ - 4.0f) != past;
            },
            15.0))
            << "throttle " << throttle;
        engine::Input::SetAxisOverride("Vertical", 0.0f);
        rt->RunFrames(60);
    }
    EXPECT_TRUE(finish->arrivals.empty() || finish->arrivals == std::vector<std::string>{"Charles"});
    EXPECT_EQ(finish->playerPlace, 0);
    EXPECT_FALSE(gc->gameFailedOrCompleted);
    EXPECT_FALSE(CheckZone().activeSelf());
    EXPECT_EQ(log->Count("Game is"), 0);
}

// The autopilot's lap with two opponents: a pause while the leader crosses the line loses nothing,
// the player is second, the board shows the second place's six names with the completion screen,
// and the level completes through its check zone.
TEST_F(RaceLevelTest, APauseAsTheLeaderCrossesLosesNothingAndThePlayerIsSecond) {
    engine::PlayerPrefs::SetInt("OpponentsNum", 2);
    Build(true);
    zunk::GameController* gc = Controller();
    GameObject* leader = GameObject::Find("Charles");
    ASSERT_NE(leader, nullptr);
    const engine::Vector3 line = finish->transform().position();
    auto* gate = finish->halfwayGate.get();
    // Back on the home straight, a few metres short of the line.
    const auto closing = [&] {
        const engine::Vector3 at = leader->transform().position();
        return gate->HasPassed(*leader) && std::abs(at.x - line.x) < 20.0f && at.z > line.z - 6.0f;
    };
    ASSERT_TRUE(RunUntil(closing, 80.0));
    ASSERT_TRUE(finish->arrivals.empty());
    auto* screens = zunk::GameplayScreensHandler::Instance.get();
    screens->PauseButtonPressed();
    ASSERT_TRUE(RunUntil([&] { return !finish->arrivals.empty(); }, 60.0))
        << "the leader crosses while paused";
    EXPECT_TRUE(screens->PauseScreen->activeSelf());
    screens->ResumeButtonPressed();
    ASSERT_TRUE(RunUntil([&] { return finish->playerPlace != 0; }, 30.0));
    EXPECT_EQ(finish->arrivals, (std::vector<std::string>{"Charles", gc->selectedVehicle->name}));
    EXPECT_EQ(finish->playerPlace, 2);
    EXPECT_EQ(BoardRows(),
              (std::vector<std::string>{"Charles", "myPlayer", "John", "Phillip", "David", "Ben"}));
    EXPECT_TRUE(gc->gameFailedOrCompleted);
    EXPECT_EQ(log->Count("Game is Completed .......!!!!!!!!!!"), 1);
    ASSERT_TRUE(RunUntil([&] { return screens->RandomCardScreen->activeSelf(); }, 400.0));
    screens->GiftDidGivenNonStatic();
    rt->RunFrames(2);
    EXPECT_TRUE(board->gameObject().activeInHierarchy()) << "the board shows with the completion screen";
    EXPECT_EQ(board->TotalOpponents, 2);
    EXPECT_EQ(BoardRows()[1], "myPlayer");
}

}  // namespace
