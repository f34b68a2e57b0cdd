/*
 * Checks how level and vehicle JSON becomes records, and above all what a bad value costs: its
 * default, its entry, its block or the whole level. Helper functions build a good document as text
 * with a gap for further keys; the fixture writes it to a temporary file, clears the shared
 * problem list, reads the file and hands back the records. Most tests then run a table of cases,
 * comparing the reported lines word for word and the record field by field. The wording of a
 * problem line is therefore fixed here too, and changing it in a reader means changing the table.
 * One test reads no file and instead holds the tables of tunable settings against the field tables
 * of the components they set.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/content/LevelReader.h"
#include "game/content/VehicleReader.h"
#include "game/content/VehicleTuning.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"

namespace {

namespace fs = std::filesystem;
using zunk::content::LevelRecord;
using zunk::content::PartJoint;
using zunk::content::Problems;
using zunk::content::VehicleRecord;

// Googletest builds a new fixture for each test, so the directory and the problem list are never
// shared between tests, but they are shared by all cases of a table inside one test.
class ContentReadersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time apart, and the test name
        // keeps the tests within one process apart, so two runs never write the same levels.json.
        dir = fs::temp_directory_path() / ("zunk-content-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a run that died before TearDown may have left a directory of
        // this very name. Clearing it first keeps its files out of this test.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // Runs after a failed ASSERT as well, so a failing test leaves no directory behind.
    void TearDown() override { fs::remove_all(dir); }

    // Replaces the file if it exists, which lets a table write the same name once per case. The
    // returned path is the one to hand to a reader.
    fs::path Write(const std::string& name, const std::string& text) const {
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes the file before the path is returned, so the reader sees the whole text.
        std::ofstream(dir / name) << text;
        return dir / name;
    }
    // Reads the text as levels.json; the file name matters because problem lines begin with it.
    // After the call the problem list speaks of this text alone, so a test that calls this twice
    // must check the problems of the first call before making the second.
    std::vector<LevelRecord> Levels(const std::string& text) {
        problems = {};
        return zunk::content::ReadLevelsFile(Write("levels.json", text), problems);
    }
    // The same for vehicles.json, with the same clearing of the problem list.
    std::vector<VehicleRecord> Vehicles(const std::string& text) {
        problems = {};
        return zunk::content::ReadVehiclesFile(Write("vehicles.json", text), problems);
    }

    // Set in SetUp and removed with all its contents in TearDown.
    fs::path dir;
    // Filled by the reader through a reference and cleared before each read. Without the clearing,
    // the lines of one case would turn up in the comparison of the next.
    Problems problems;
};

// One playable level; each case below replaces or adds keys of it.
std::string Level(const std::string& extra) {
    // The text stops inside the level object, right after the waypoints, so extra must be empty or
    // begin with a comma. A key given again in extra takes the place of the earlier one whole,
    // without merging: "fail": {"name": "Pit"} has no position, although the fail zone above it
    // has one. The values here differ from the defaults (reward 500 against 300, heading 30
    // against 0), so a case can tell a default from a value left over from this text.
    return R"({"levels": [{"name": "Test", "objective": "Go", "start": {"position": [100, 0, 0], "heading": 30},
        "completion": {"position": [100, 1.5, 40]}, "check": {"position": [100, 1.5, 70], "reward": 500},
        "props": [{"name": "Lamp", "position": [105, 2, 10], "size": [0.3, 4, 0.3]}],
        "obstacles": [{"name": "Wall", "position": [90, 1, 20], "size": [1, 2, 8]}],
        "fail": {"name": "Cliff", "position": [130, 1.5, 30], "size": [10, 3, 10]},
        "waypoints": [[100, 0, 10], [100, 0, 40], [100, 0, 70]])" +
           extra + "}]}";
}

TEST_F(ContentReadersTest, AGoodLevelIsReadWhole) {
    auto levels = Levels(Level(""));
    // The streamed message is evaluated only when the check fails, and then there is at least one
    // line. That is why indexing the first line is allowed here even though the list is normally
    // empty.
    EXPECT_TRUE(problems.empty()) << problems.Lines()[0];
    ASSERT_EQ(levels.size(), 1u);
    const LevelRecord& l = levels[0];
    EXPECT_FALSE(l.empty);
    EXPECT_EQ(l.objective, "Go");
    EXPECT_EQ(l.startPositionM, engine::Vector3(100, 0, 0));
    EXPECT_EQ(l.startHeadingDeg, 30.0f);
    EXPECT_EQ(l.checkRewardCoins, 500);
    // The completion zone above gives a position and no size.
    EXPECT_EQ(l.completion.sizeM, engine::Vector3(8, 3, 6)) << "sizes left out take the default";
    ASSERT_EQ(l.props.size(), 1u);
    EXPECT_EQ(l.props[0].name, "Lamp");
    // The fail zone is optional, so the test has to stop here if it is absent, before the next
    // line reaches into it.
    ASSERT_TRUE(l.fail);
    EXPECT_EQ(l.fail->name, "Cliff");
    EXPECT_EQ(l.waypointsM.size(), 3u);
    EXPECT_TRUE(l.completion.visible && l.check.visible && l.fail->visible)
        << "zones are drawn unless hidden";
}

TEST_F(ContentReadersTest, CheckpointsAreReadInDrivingOrder) {
    auto levels = Levels(Level(R"(, "checkpoints": [{"position": [100, 0, 20], "name": "First"},
        {"position": [110, 0, 40], "size": [6, 3, 6]}])"));
    EXPECT_TRUE(problems.empty()) << problems.Lines()[0];
    ASSERT_EQ(levels[0].checkpoints.size(), 2u);
    EXPECT_EQ(levels[0].checkpoints[0].name, "First");
    // The first checkpoint names itself but gives no size, the second the other way round, so each
    // shows one default while the other key is read.
    EXPECT_EQ(levels[0].checkpoints[0].sizeM, engine::Vector3(10, 4, 10));
    // An unnamed checkpoint is called after its place in the list, counted from 0, so the second
    // one is Checkpoint1.
    EXPECT_EQ(levels[0].checkpoints[1].name, "Checkpoint1");
    EXPECT_EQ(levels[0].checkpoints[1].positionM, engine::Vector3(110, 0, 40));
    EXPECT_EQ(levels[0].checkpoints[1].sizeM, engine::Vector3(6, 3, 6));
    // This second read clears the problem list and overwrites the file, so it comes after the
    // checks on the first. The records in levels are not touched by it.
    EXPECT_TRUE(Levels(Level("")).front().checkpoints.empty()) << "a level need not have any";
}

TEST_F(ContentReadersTest, AZoneCanBeHiddenAndStaysATrigger) {
    auto levels = Levels(Level(R"(, "check": {"position": [100, 1.5, 70], "visible": false},
        "fail": {"name": "Pit", "position": [130, 1.5, 30], "visible": false})"));
    EXPECT_TRUE(problems.empty()) << problems.Lines()[0];
    ASSERT_EQ(levels.size(), 1u);
    // Hiding touches one zone at a time: check and fail are switched off by their own key, while
    // the completion zone, which says nothing, keeps the default.
    EXPECT_FALSE(levels[0].check.visible);
    ASSERT_TRUE(levels[0].fail);
    EXPECT_FALSE(levels[0].fail->visible);
    EXPECT_TRUE(levels[0].completion.visible);
}

// Each bad field is one problem line naming file, record and key; the field takes its default or
// the part of the level it belongs to is left out, and the rest of the level stands.
TEST_F(ContentReadersTest, ABadLevelFieldIsReportedAndDefaultedOrLeftOut) {
    // One bad value per case. The label names the case in a failure message, extra goes into the
    // good level, problem is the whole expected line, and check looks at what became of the field.
    struct Case {
        const char* label;
        std::string extra;
        std::string problem;
        std::function<void(const LevelRecord&)> check;
    };
    // The line quotes the offending value as the reader prints it, which is not always as it was
    // typed. A lone 1e10 stays 1e10, but 1e6 inside a list comes out as 1000000.0, so a new case
    // must copy the printed form. The rewards include 1e10, which does not fit a 32-bit int, as
    // well as values that do fit but are negative or fractional; all of them end at the default of
    // 300.
    const Case cases[] = {
        {"huge reward", R"(, "check": {"position": [100, 1.5, 70], "reward": 1e10})",
         "levels.json: level 0: check.reward: must be a whole number from 0 to 1000000, not 1e10",
         [](const LevelRecord& l) { EXPECT_EQ(l.checkRewardCoins, 300); }},
        {"negative reward", R"(, "check": {"position": [100, 1.5, 70], "reward": -5000})",
         "levels.json: level 0: check.reward: must be a whole number from 0 to 1000000, not -5000",
         [](const LevelRecord& l) { EXPECT_EQ(l.checkRewardCoins, 300); }},
        {"fractional reward", R"(, "check": {"position": [100, 1.5, 70], "reward": 2.5})",
         "levels.json: level 0: check.reward: must be a whole number from 0 to 1000000, not 2.5",
         [](const LevelRecord& l) { EXPECT_EQ(l.checkRewardCoins, 300); }},
        {"zone visibility not a flag", R"(, "check": {"position": [100, 1.5, 70], "visible": "no"})",
         "levels.json: level 0: check.visible: must be true or false, not \"no\"",
         [](const LevelRecord& l) { EXPECT_TRUE(l.check.visible); }},
        {"fail zone not an object", R"(, "fail": 7)",
         "levels.json: level 0: fail: must be an object, not 7; the fail zone is left out",
         [](const LevelRecord& l) { EXPECT_FALSE(l.fail); }},
        {"fail zone on the start", R"(, "fail": {"position": [100, 0, 0]})",
         "levels.json: level 0: fail: covers the start point, so the level would fail at once; the fail zone "
         "is "
         "left out",
         [](const LevelRecord& l) { EXPECT_FALSE(l.fail); }},
        {"fail zone without a place", R"(, "fail": {"name": "Pit"})",
         "levels.json: level 0: fail.position: missing; the fail zone is left out",
         [](const LevelRecord& l) { EXPECT_FALSE(l.fail); }},
        {"props not a list", R"(, "props": 5)", "levels.json: level 0: props: must be a list, not 5",
         [](const LevelRecord& l) {
             // A list that is no list counts as empty and harms nothing beside it: the obstacles
             // of the good level are still read.
             EXPECT_TRUE(l.props.empty());
             EXPECT_EQ(l.obstacles.size(), 1u);
         }},
        {"prop out of the world", R"(, "props": [{"position": [1e6, 0, 0]}, {"position": [101, 0, 5]}])",
         "levels.json: level 0: props[0].position: must be a list of three numbers from -10000 to 10000 m, "
         "not "
         "[1000000.0,0,0]; it is left out",
         [](const LevelRecord& l) {
             // The problem names the entry by its index in the file, props[0]. The record closes
             // the gap, so the entry written second is now the first, and having no name it gets
             // the plain default without a number.
             ASSERT_EQ(l.props.size(), 1u);
             EXPECT_EQ(l.props[0].name, "Prop");
         }},
        {"obstacle of zero size", R"(, "obstacles": [{"position": [90, 1, 20], "size": [0, 2, 8]}])",
         "levels.json: level 0: obstacles[0].size: must be a list of three numbers from 0.01 to 1000 m, not "
         "[0,2,8]",
         [](const LevelRecord& l) {
             // A bad size does not cost the obstacle, unlike a bad position. The size falls back
             // as a whole: the good 2 and 8 are dropped together with the 0.
             ASSERT_EQ(l.obstacles.size(), 1u);
             EXPECT_EQ(l.obstacles[0].sizeM, engine::Vector3(1.0f));
         }},
        {"bad waypoint", R"(, "waypoints": [[100, 0, 10], [1, "x"], [100, 0, 70]])",
         "levels.json: level 0: waypoints[1]: must be a list of three numbers from -10000 to 10000 m, not "
         "[1,\"x\"]; the waypoint is left out",
         [](const LevelRecord& l) {
             // The list closes up: three points were written and the middle one is dropped, so the
             // point at z = 70 moves from index 2 to index 1.
             ASSERT_EQ(l.waypointsM.size(), 2u) << "never a waypoint at the origin";
             EXPECT_EQ(l.waypointsM[1], engine::Vector3(100, 0, 70));
         }},
        {"heading past a turn", R"(, "start": {"position": [100, 0, 0], "heading": 1000})",
         "levels.json: level 0: start.heading: must be a number from -360 to 360 degrees, not 1000",
         [](const LevelRecord& l) {
             // A heading out of range is not wrapped round. 1000 degrees would be 280 after two
             // full turns, but the result is the default 0, and the start position beside it still
             // counts.
             EXPECT_EQ(l.startHeadingDeg, 0.0f);
             EXPECT_FALSE(l.empty);
         }},
        {"objective not a text", R"(, "objective": 12)",
         "levels.json: level 0: objective: must be a text, not 12",
         [](const LevelRecord& l) { EXPECT_EQ(l.objective, "Reach the finish"); }},
        {"unknown key", R"(, "colour": "red")", "levels.json: level 0: colour: unknown key",
         [](const LevelRecord& l) { EXPECT_FALSE(l.empty); }},
        {"start without a usable place", R"(, "start": {"position": [100, 0]})",
         "levels.json: level 0: start.position: must be a list of three numbers from -10000 to 10000 m, not "
         "[100,0]; the level is left empty",
         [](const LevelRecord& l) {
             // The start position is one of the few values a level cannot do without. When it is
             // bad the record is marked empty, and the good props and fail zone of the same text
             // are not filled in either.
             EXPECT_TRUE(l.empty);
             EXPECT_TRUE(l.props.empty());
             EXPECT_FALSE(l.fail);
         }},
        {"checkpoint without a place", R"(, "checkpoints": [{"name": "Gate"}, {"position": [100, 0, 30]}])",
         "levels.json: level 0: checkpoints[0].position: missing; the checkpoint is left out",
         [](const LevelRecord& l) {
             // Two ways of counting meet here. The problem line uses the index in the file,
             // checkpoints[0], while the default name uses the place among the checkpoints kept:
             // the second entry written becomes the first kept, hence Checkpoint0.
             ASSERT_EQ(l.checkpoints.size(), 1u);
             EXPECT_EQ(l.checkpoints[0].name, "Checkpoint0") << "numbered as the chain has it";
             EXPECT_EQ(l.checkpoints[0].positionM, engine::Vector3(100, 0, 30));
         }},
        {"checkpoint of zero size", R"(, "checkpoints": [{"position": [100, 0, 30], "size": [0, 4, 10]}])",
         "levels.json: level 0: checkpoints[0].size: must be a list of three numbers from 0.01 to 1000 m, "
         "not "
         "[0,4,10]",
         [](const LevelRecord& l) {
             // As with obstacles, a bad size keeps the entry. The default is the checkpoint's own
             // 10, 4, 10, not the 8, 3, 6 of the completion zone.
             ASSERT_EQ(l.checkpoints.size(), 1u);
             EXPECT_EQ(l.checkpoints[0].sizeM, engine::Vector3(10, 4, 10));
         }},
        {"checkpoints not a list", R"(, "checkpoints": {"position": [100, 0, 30]})",
         "levels.json: level 0: checkpoints: must be a list, not {\"position\":[100,0,30]}",
         [](const LevelRecord& l) {
             // A single checkpoint written without its brackets is not taken as a list of one. It
             // is reported, and the level goes on without checkpoints.
             EXPECT_TRUE(l.checkpoints.empty());
             EXPECT_FALSE(l.empty);
         }},
        {"checkpoint with an unknown key", R"(, "checkpoints": [{"position": [100, 0, 30], "colour": 1}])",
         "levels.json: level 0: checkpoints[0].colour: unknown key",
         [](const LevelRecord& l) { EXPECT_EQ(l.checkpoints.size(), 1u); }},
        {"completion zone out of the world", R"(, "completion": {"position": [100, 1.5, 1e9]})",
         "levels.json: level 0: completion.position: must be a list of three numbers from -10000 to 10000 m, "
         "not "
         "[100,1.5,1000000000.0]; the level is left empty",
         [](const LevelRecord& l) { EXPECT_TRUE(l.empty); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto levels = Levels(Level(c.extra));
        // Has to hold before levels[0] is used below. A level that is left empty still counts as
        // one record.
        ASSERT_EQ(levels.size(), 1u);
        // Comparing the whole list also catches surplus lines, so a case fails if its bad value
        // causes a second complaint or if a repeated key is itself reported.
        EXPECT_EQ(problems.Lines(), std::vector<std::string>{c.problem});
        // An ASSERT inside a check leaves only that lambda, so the loop still goes on with the
        // remaining cases.
        c.check(levels[0]);
    }
}

// The time limit: seconds from 10 to 600; absent is two minutes, and a bad value is reported
// and plays the two minutes too.
TEST_F(ContentReadersTest, ALevelsTimeLimitIsReadInSecondsAndABadOneIsTwoMinutes) {
    struct Case {
        const char* label;
        std::string extra;
        float limitS;
        std::string problem;  // empty: none
    };
    // The part shared by all rejected limits. A case adds the value as printed and the
    // consequence, for example "9.5; the level runs 120 s".
    const std::string range = "levels.json: level 0: timeLimit: must be a number from 10 to 600 s, not ";
    // Both ends belong to the range: 10 and 600 are accepted, 9.5 and 601 are not. A text holding
    // digits, a flag and a one-element list are not converted to a number. An absent key is
    // silent, while an explicit null is a bad value and is reported, though both end at 120.
    const Case cases[] = {
        {"whole seconds", R"(, "timeLimit": 45)", 45.0f, ""},
        {"fractional seconds", R"(, "timeLimit": 37.5)", 37.5f, ""},
        {"lowest", R"(, "timeLimit": 10)", 10.0f, ""},
        {"highest", R"(, "timeLimit": 600)", 600.0f, ""},
        {"absent", "", 120.0f, ""},
        {"below the range", R"(, "timeLimit": 9.5)", 120.0f, range + "9.5; the level runs 120 s"},
        {"zero", R"(, "timeLimit": 0)", 120.0f, range + "0; the level runs 120 s"},
        {"negative", R"(, "timeLimit": -60)", 120.0f, range + "-60; the level runs 120 s"},
        {"above the range", R"(, "timeLimit": 601)", 120.0f, range + "601; the level runs 120 s"},
        {"huge", R"(, "timeLimit": 1e30)", 120.0f, range + "1e30; the level runs 120 s"},
        {"a text", R"(, "timeLimit": "90")", 120.0f, range + "\"90\"; the level runs 120 s"},
        {"a flag", R"(, "timeLimit": true)", 120.0f, range + "true; the level runs 120 s"},
        {"a list", R"(, "timeLimit": [60])", 120.0f, range + "[60]; the level runs 120 s"},
        {"null", R"(, "timeLimit": null)", 120.0f, range + "null; the level runs 120 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto levels = Levels(Level(c.extra));
        ASSERT_EQ(levels.size(), 1u);
        EXPECT_FALSE(levels[0].empty) << "a bad limit costs only itself";
        // Exact comparison is sound because limits such as 37.5 and 120 have an exact float form.
        EXPECT_EQ(levels[0].timeLimitS, c.limitS);
        // An empty problem must become an empty list. A list holding one empty string would never
        // equal the lines of a clean read.
        EXPECT_EQ(problems.Lines(),
                  c.problem.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.problem});
    }
}

// A race: two opponents with their own start, speeds and lap.
std::string Race(const std::string& race) {
    // The text in race must be a complete JSON value, since it is put directly after the key. It
    // need not be an object: one case passes just true.
    return Level(R"(, "race": )" + race);
}
// The second opponent leaves out heading, corner speed and vehicle, so one text shows both the
// given values and the defaults.
const std::string kTwoOpponents = R"({"defaultOpponents": 2, "opponents": [
    {"start": {"position": [95, 0, 0], "heading": 10}, "speed": 70, "cornerSpeed": 30, "vehicle": 3,
     "waypoints": [[95, 0, 10], [95, 0, 40]]},
    {"start": {"position": [105, 0, 0]}, "speed": 40, "waypoints": [[105, 0, 10], [105, 0, 40]]}]})";

TEST_F(ContentReadersTest, ARaceIsReadWithEachOpponentsStartSpeedsAndLap) {
    auto levels = Levels(Race(kTwoOpponents));
    EXPECT_TRUE(problems.empty()) << problems.Lines()[0];
    ASSERT_EQ(levels.size(), 1u);
    ASSERT_TRUE(levels[0].race);
    // Refers into levels, which must stay alive and unchanged for the rest of the test.
    const zunk::content::RaceRecord& race = *levels[0].race;
    EXPECT_EQ(race.defaultOpponents, 2);
    ASSERT_EQ(race.opponents.size(), 2u);
    EXPECT_EQ(race.opponents[0].startPositionM, engine::Vector3(95, 0, 0));
    EXPECT_EQ(race.opponents[0].startHeadingDeg, 10.0f);
    EXPECT_EQ(race.opponents[0].speedKmh, 70.0f);
    EXPECT_EQ(race.opponents[0].cornerSpeedKmh, 30.0f);
    EXPECT_EQ(race.opponents[0].vehicle, 3);
    EXPECT_EQ(race.opponents[1].cornerSpeedKmh, 20.0f) << "the default corner speed";
    // No vehicle given is kept as absent rather than as 0, because 0 is itself a valid vehicle
    // number.
    EXPECT_FALSE(race.opponents[1].vehicle);
    EXPECT_EQ(race.opponents[1].waypointsM.size(), 2u);
}

// A bad value of a race is one problem line; it takes its default, costs its opponent, or (when no
// opponent can start) the race, and the level is still played.
TEST_F(ContentReadersTest, ABadRaceValueIsReportedAndCostsOnlyWhatItBelongsTo) {
    struct Case {
        const char* label;
        // The complete document, not an addition as in the tables above, because one case needs a
        // level with fewer keys than the good one.
        std::string level;
        std::string problem;
        int opponents;  // -1: no race
        // Is 0 in the cases without a race, where it is not compared.
        int defaultOpponents;
    };
    // Left open after the waypoints, so a case can add keys to this opponent. Whoever uses it must
    // supply the closing brace, as in one + "}]}", which closes the opponent, the list and the
    // race.
    const std::string one = R"({"start": {"position": [95, 0, 0]}, "waypoints": [[95, 0, 10], [95, 0, 40]])";
    // Most cases leave out defaultOpponents. The number expected is then 3 when five opponents can
    // start but 1 when there is only one, so it never exceeds the opponents that are there. A
    // written number above that, 4 with one opponent, is lowered to 1 as well but is reported.
    const Case cases[] = {
        {"speed too high", Race(R"({"opponents": [)" + one + R"(, "speed": 1e4}]})"),
         "levels.json: level 0: race.opponents[0].speed: must be a number from 5 to 250 km/h, not 10000", 1,
         1},
        {"corner speed not a number", Race(R"({"opponents": [)" + one + R"(, "cornerSpeed": "fast"}]})"),
         "levels.json: level 0: race.opponents[0].cornerSpeed: must be a number from 5 to 250 km/h, not "
         "\"fast\"",
         1, 1},
        {"negative vehicle", Race(R"({"opponents": [)" + one + R"(, "vehicle": -1}]})"),
         "levels.json: level 0: race.opponents[0].vehicle: must be a whole number from 0 to 999, not -1", 1,
         1},
        {"default past the opponents", Race(R"({"defaultOpponents": 4, "opponents": [)" + one + "}]}"),
         "levels.json: level 0: race.defaultOpponents: is 4 but only 1 opponents can start; 1 is used", 1, 1},
        {"default out of range", Race(R"({"defaultOpponents": 0, "opponents": [)" + one + "}]}"),
         "levels.json: level 0: race.defaultOpponents: must be a whole number from 1 to 5, not 0", 1, 1},
        {"opponent without a start",
         Race(R"({"opponents": [{"waypoints": [[95, 0, 10], [95, 0, 40]]}, )" + one + "}]}"),
         "levels.json: level 0: race.opponents[0].start: missing; the opponent is left out", 1, 1},
        {"opponent with one waypoint",
         Race(R"({"opponents": [{"start": {"position": [95, 0, 0]}, "waypoints": [[95, 0, 10]]}, )" + one +
              "}]}"),
         "levels.json: level 0: race.opponents[0].waypoints: needs at least two usable points round the lap; "
         "the "
         "opponent is left out",
         1, 1},
        {"six opponents",
         Race(R"({"opponents": [)" + one + "}, " + one + "}, " + one + "}, " + one + "}, " + one + "}, " +
              one + "}]}"),
         "levels.json: level 0: race.opponents: has more than 5 entries, one per name of the position board; "
         "the "
         "rest are left out",
         5, 3},
        {"no usable opponent", Race(R"({"opponents": [7]})"),
         "levels.json: level 0: race.opponents[0]: must be an object, not 7; the opponent is left out", -1,
         0},
        {"race not an object", Race("true"),
         "levels.json: level 0: race: must be an object, not true; the level is played without opponents", -1,
         0},
        {"race without its own finish line",
         R"({"levels": [{"start": {"position": [0, 0, 0]}, "completion": {"position": [0, 1.5, 40]}, "race": )" +
             kTwoOpponents + "}]}",
         "levels.json: level 0: race: needs the level's own \"check\" zone (the halfway gate is "
         "\"completion\", the "
         "start/finish line \"check\"); the level is played without opponents",
         -1, 0},
        {"unknown race key", Race(R"({"laps": 3, "opponents": [)" + one + "}]}"),
         "levels.json: level 0: race.laps: unknown key", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto levels = Levels(c.level);
        ASSERT_EQ(levels.size(), 1u);
        std::vector<std::string> lines = problems.Lines();
        // The case without an opponent also says the race cannot be run.
        if (c.opponents < 0 && lines.size() == 2u) {
            // The cause comes first and what follows from it second: the entry 7 is reported as no
            // object, and then the race as having nobody to run it. Both lines belong to the same
            // bad value.
            EXPECT_EQ(lines[1],
                      "levels.json: level 0: race: has no usable opponent; the level is played without "
                      "opponents");
        }
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], c.problem);
        // Holds for the case without a check zone too. That level gives only a start and a
        // completion position, which is enough for it to be playable.
        EXPECT_FALSE(levels[0].empty);
        // Without a race there is nothing to count, and the lines below reach into the optional,
        // so the case has to end here.
        if (c.opponents < 0) {
            EXPECT_FALSE(levels[0].race);
            continue;
        }
        ASSERT_TRUE(levels[0].race);
        // The size is cast to int because the expected number is signed to make room for -1.
        EXPECT_EQ(static_cast<int>(levels[0].race->opponents.size()), c.opponents);
        EXPECT_EQ(levels[0].race->defaultOpponents, c.defaultOpponents);
    }
}

// The opponent of a chase level; each case below replaces keys of it.
std::string Chase(const std::string& keys) {
    // Meant to be put into Level, so it starts with a comma and brings its own closing brace. Keys
    // are added inside the chase object and replace earlier ones of the same name. Every number
    // here that a case breaks differs from its default, such as health 150 against 100 or
    // fleeSpeed 50 against 45, so a check can tell a fallback from a leftover.
    return R"(, "chase": {"vehicle": 1, "start": {"position": [100, 0, 25], "heading": 90},
        "course": [[100, 0, 60], [140, 0, 100], [100, 0, 140]], "health": 150, "jointDamage": 30,
        "fleeSpeed": 50, "breakForceScale": 0.2)" +
           keys + "}";
}

TEST_F(ContentReadersTest, AChaseIsReadWhole) {
    auto levels = Levels(Level(Chase("")));
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_TRUE(problems.Lines().empty());
    ASSERT_TRUE(levels[0].chase);
    const zunk::content::ChaseRecord& chase = *levels[0].chase;
    EXPECT_EQ(chase.vehicle, 1);
    EXPECT_EQ(chase.startPositionM, engine::Vector3(100, 0, 25));
    EXPECT_EQ(chase.startHeadingDeg, 90.0f);
    ASSERT_EQ(chase.courseM.size(), 3u);
    EXPECT_EQ(chase.courseM[1], engine::Vector3(140, 0, 100));
    EXPECT_EQ(chase.health, 150);
    EXPECT_EQ(chase.jointDamage, 30);
    EXPECT_EQ(chase.fleeSpeedKmh, 50.0f);
    // Equality with the literal works because the field is a float: 0.2 has no exact binary form,
    // but the text and the literal round to the same float.
    EXPECT_EQ(chase.breakForceScale, 0.2f);
    // Done last because this read replaces the problem list.
    EXPECT_FALSE(Levels(Level(""))[0].chase) << "a level without the block has no opponent";
}

TEST_F(ContentReadersTest, ABadChaseValueIsReportedAndDefaultedOrTheChaseLeftOut) {
    struct Case {
        const char* label;
        std::string keys;
        std::string problem;
        // Gets the optional itself rather than the level, so a case can also demand that there be
        // no chase.
        std::function<void(const std::optional<zunk::content::ChaseRecord>&)> check;
        const char* consequence = nullptr;  // a second problem the first brings about
    };
    // Numbers out of range cost only themselves, while a start or course that cannot be used costs
    // the whole chase. The course case shows the step between: of two points one is dropped, the
    // one left is below the minimum of two, and so a second line follows.
    const Case cases[] = {
        {"no health", R"(, "health": 0)",
         "levels.json: level 0: chase.health: must be a whole number from 1 to 1000, not 0",
         [](const auto& c) { EXPECT_EQ(c->health, 100); }},
        {"health past the range", R"(, "health": 1e12)",
         "levels.json: level 0: chase.health: must be a whole number from 1 to 1000, not 1e12",
         [](const auto& c) { EXPECT_EQ(c->health, 100); }},
        {"negative joint damage", R"(, "jointDamage": -5)",
         "levels.json: level 0: chase.jointDamage: must be a whole number from 0 to 1000, not -5",
         [](const auto& c) { EXPECT_EQ(c->jointDamage, 25); }},
        {"flee speed not a number", R"(, "fleeSpeed": "fast")",
         "levels.json: level 0: chase.fleeSpeed: must be a number from 5 to 150 km/h, not \"fast\"",
         [](const auto& c) { EXPECT_EQ(c->fleeSpeedKmh, 45.0f); }},
        {"break forces scaled to nothing", R"(, "breakForceScale": 0)",
         "levels.json: level 0: chase.breakForceScale: must be a number from 0.01 to 10, not 0",
         [](const auto& c) { EXPECT_EQ(c->breakForceScale, 1.0f); }},
        {"negative vehicle", R"(, "vehicle": -1)",
         "levels.json: level 0: chase.vehicle: must be a whole number from 0 to 1000, not -1",
         [](const auto& c) { EXPECT_EQ(c->vehicle, 0); }},
        {"course of one point", R"(, "course": [[100, 0, 60], [1, "x", 2]])",
         "levels.json: level 0: chase.course[1]: must be a list of three numbers from -10000 to 10000 m, not "
         "[1,\"x\",2]; the waypoint is left out",
         [](const auto& c) { EXPECT_FALSE(c); },
         "levels.json: level 0: chase.course: needs at least two usable points to flee along; the level has "
         "no opponent"},
        {"start out of the world", R"(, "start": {"position": [1e9, 0, 0]})",
         "levels.json: level 0: chase.start.position: must be a list of three numbers from -10000 to 10000 "
         "m, "
         "not [1000000000.0,0,0]; the level has no opponent",
         [](const auto& c) { EXPECT_FALSE(c); }},
        {"unknown key", R"(, "speed": 3)", "levels.json: level 0: chase.speed: unknown key",
         [](const auto& c) { EXPECT_TRUE(c); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto levels = Levels(Level(Chase(c.keys)));
        ASSERT_EQ(levels.size(), 1u);
        std::vector<std::string> expected{c.problem};
        // Added after the first line because the comparison below is sensitive to order.
        if (c.consequence) expected.push_back(c.consequence);
        EXPECT_EQ(problems.Lines(), expected);
        c.check(levels[0].chase);
        EXPECT_FALSE(levels[0].empty) << "the level itself stays playable";
    }
}

TEST_F(ContentReadersTest, ADerbyArenaIsReadAndItsBadValuesReported) {
    struct Case {
        const char* label;
        std::string block;
        // A list because one block can hold several bad values. In the loop below, plain problems
        // is still the fixture's list, and c.problems is this one.
        std::vector<std::string> problems;
        std::function<void(const std::optional<zunk::content::DerbyRecord>&)> check;
    };
    // The centre is the one value without a fallback, so lacking it costs the arena. Size and
    // number of opponents have defaults, 80 m and 3.
    const Case cases[] = {
        {"whole",
         R"(, "derby": {"center": [100, 0, 50], "size": 60, "opponents": 4, "vehicles": [2, 3], "health": 120,
            "jointDamage": 30, "breakForceScale": 0.2})",
         {},
         [](const auto& d) {
             // Stops the lambda before the optional is used, should the block not have been read.
             ASSERT_TRUE(d);
             EXPECT_EQ(d->centerM, engine::Vector3(100, 0, 50));
             EXPECT_EQ(d->sizeM, 60.0f);
             EXPECT_EQ(d->opponents, 4);
             EXPECT_EQ(d->vehicles, (std::vector<int>{2, 3}));
             EXPECT_EQ(d->health, 120);
             EXPECT_EQ(d->jointDamage, 30);
             EXPECT_EQ(d->breakForceScale, 0.2f);
         }},
        {"no centre",
         R"(, "derby": {"size": 60})",
         {"levels.json: level 0: derby.center: missing; the level has no arena"},
         [](const auto& d) { EXPECT_FALSE(d); }},
        {"more opponents than the arena takes",
         R"(, "derby": {"center": [100, 0, 50], "opponents": 6})",
         {"levels.json: level 0: derby.opponents: must be a whole number from 1 to 5, not 6"},
         [](const auto& d) { EXPECT_EQ(d->opponents, 3); }},
        {"a vehicle that is no index",
         R"(, "derby": {"center": [100, 0, 50], "vehicles": [1, -2, 3.5]})",
         {"levels.json: level 0: derby.vehicles[1]: must be a whole number from 0 to 1000, not -2; vehicle 0 "
          "is "
          "used",
          "levels.json: level 0: derby.vehicles[2]: must be a whole number from 0 to 1000, not 3.5; vehicle "
          "0 is "
          "used"},
         [](const auto& d) {
             // A bad vehicle is replaced, not dropped, so the list keeps its length and the later
             // entries their places: 1, -2, 3.5 becomes 1, 0, 0. Each replacement has its own
             // line.
             EXPECT_EQ(d->vehicles, (std::vector<int>{1, 0, 0}));
         }},
        {"arena too small to drive in",
         R"(, "derby": {"center": [100, 0, 50], "size": 5})",
         {"levels.json: level 0: derby.size: must be a number from 30 to 500 m, not 5"},
         [](const auto& d) { EXPECT_EQ(d->sizeM, 80.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto levels = Levels(Level(c.block));
        ASSERT_EQ(levels.size(), 1u);
        EXPECT_EQ(problems.Lines(), c.problems);
        c.check(levels[0].derby);
    }
}

TEST_F(ContentReadersTest, ABrokenLevelKeepsItsPlaceSoLaterLevelsKeepTheirNumbers) {
    // The first entry is no object at all. The second has only an objective, not even a start, and
    // yet no line is expected for it: leaving the start out is silent, while a start that is
    // present but bad is reported.
    auto levels = Levels(R"({"levels": [7, {"objective": "Second"}]})");
    ASSERT_EQ(levels.size(), 2u);
    // The record stays as an empty placeholder. Dropping it would make the level written as number
    // 1 the level at index 0.
    EXPECT_TRUE(levels[0].empty);
    EXPECT_EQ(levels[1].objective, "Second");
    // The dash stands where the key would be, because the complaint is about the entry as a whole.
    EXPECT_EQ(problems.Lines(),
              std::vector<std::string>{
                  "levels.json: level 0: -: must be an object, not 7; the level is left empty"});
}

// Has two gaps: partExtra goes inside the mirror part, extra goes into the vehicle after its
// parts. Both must be empty or begin with a comma. A block such as "car" given in extra replaces
// the earlier one whole, so its three settings are then gone from the record.
std::string Vehicle(const std::string& partExtra, const std::string& extra = "") {
    return R"({"vehicles": [{"name": "Van", "rigidbody": {"mass": 1500}, "car": {"topSpeed": 150,
        "driveType": "RearWheelDrive", "frontLeftWheelPosition": [-0.9, 0.5, 1.6]},
        "parts": [{"name": "Mirror", "joint": "fixed", "position": [-1, 0.9, 0.9], "mass": 1, "breakForce": 8000)" +
           partExtra + "}]" + extra + "}]}";
}

TEST_F(ContentReadersTest, ABadVehicleFieldIsReportedAndDefaultedOrLeftOff) {
    struct Case {
        const char* label;
        std::string text;
        std::string problem;
        std::function<void(const VehicleRecord&)> check;
    };
    // What a bad value costs depends on the field. An unknown joint or a position beyond 20 m
    // costs the part, a bad mass or axis takes a default, and a bad car or rigidbody setting is
    // left out of the list of tuned settings.
    const Case cases[] = {
        {"mirror flag as a text", Vehicle(R"(, "mirror": "yes")"),
         "vehicles.json: vehicle 0: parts[0].mirror: must be true or false, not \"yes\"",
         [](const VehicleRecord& v) {
             ASSERT_EQ(v.parts.size(), 1u);
             EXPECT_FALSE(v.parts[0].mirror);
         }},
        {"unknown joint", Vehicle(R"(, "joint": "glue")"),
         "vehicles.json: vehicle 0: parts[0].joint: must be \"hinge\" or \"fixed\", not \"glue\"",
         [](const VehicleRecord& v) { EXPECT_TRUE(v.parts.empty()); }},
        {"negative break force", Vehicle(R"(, "breakForce": -1)"),
         "vehicles.json: vehicle 0: parts[0].breakForce: must be a number from 1 to 1e8 N, not -1",
         [](const VehicleRecord& v) {
             ASSERT_EQ(v.parts.size(), 1u);
             // The fallback is infinity, a joint that no finite force breaks, and not the 8000 of
             // the good text. A file cannot ask for this by number, since the range ends at 1e8.
             EXPECT_TRUE(std::isinf(v.parts[0].breakForceN));
         }},
        {"weightless part", Vehicle(R"(, "mass": 0)"),
         "vehicles.json: vehicle 0: parts[0].mass: must be a number from 0.1 to 1000 kg, not 0",
         [](const VehicleRecord& v) { EXPECT_EQ(v.parts[0].massKg, 10.0f); }},
        {"hinge without an axis", Vehicle(R"(, "axis": [0, 0, 0])"),
         "vehicles.json: vehicle 0: parts[0].axis: must be a direction of three numbers from -1 to 1, not "
         "all zero, "
         "not [0,0,0]",
         [](const VehicleRecord& v) { EXPECT_EQ(v.parts[0].axis, engine::Vector3(0, 1, 0)); }},
        {"part far from the car", Vehicle(R"(, "position": [0, 50, 0])"),
         "vehicles.json: vehicle 0: parts[0].position: must be a list of three numbers from -20 to 20 m, not "
         "[0,50,0]; the part is left off",
         [](const VehicleRecord& v) { EXPECT_TRUE(v.parts.empty()); }},
        {"car setting out of range", Vehicle("", R"(, "car": {"topSpeed": -5, "motorForce": 7000})"),
         "vehicles.json: vehicle 0: car.topSpeed: must be a number from 1 to 600 km/h, not -5",
         [](const VehicleRecord& v) {
             // Only motorForce remains. The rejected topSpeed has no entry, not even one holding a
             // default, and the settings of the replaced car block do not come back.
             ASSERT_EQ(v.car.size(), 1u);
             EXPECT_EQ(v.car[0].field, "motorForce");
         }},
        {"car read-out set by content", Vehicle("", R"(, "car": {"speed": 90})"),
         "vehicles.json: vehicle 0: car.speed: unknown key",
         [](const VehicleRecord& v) { EXPECT_TRUE(v.car.empty()); }},
        {"unknown drive", Vehicle("", R"(, "car": {"driveType": "Rocket"})"),
         "vehicles.json: vehicle 0: car.driveType: must be \"FrontWheelDrive\", \"RearWheelDrive\" or "
         "\"AllWheelDrive\", not \"Rocket\"",
         [](const VehicleRecord& v) { EXPECT_TRUE(v.car.empty()); }},
        {"chassis mass beyond reason", Vehicle("", R"(, "rigidbody": {"mass": 1e30})"),
         "vehicles.json: vehicle 0: rigidbody.mass: must be a number from 50 to 50000 kg, not 1e30",
         [](const VehicleRecord& v) { EXPECT_TRUE(v.rigidbody.empty()); }},
        {"body of zero size", Vehicle("", R"(, "body": {"size": [0, 1, 4]})"),
         "vehicles.json: vehicle 0: body.size: must be a list of three numbers from 0.1 to 20 m, not [0,1,4]",
         [](const VehicleRecord& v) { EXPECT_EQ(v.bodySizeM, engine::Vector3(1.8f, 0.5f, 4.2f)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto vehicles = Vehicles(c.text);
        ASSERT_EQ(vehicles.size(), 1u);
        EXPECT_EQ(problems.Lines(), std::vector<std::string>{c.problem});
        // Whatever the bad value was, the vehicle itself is still read.
        EXPECT_EQ(vehicles[0].name, "Van");
        c.check(vehicles[0]);
    }
}

TEST_F(ContentReadersTest, AGoodVehicleIsReadWhole) {
    auto vehicles = Vehicles(Vehicle(R"(, "mirror": true, "shatterForce": 900)"));
    EXPECT_TRUE(problems.empty()) << problems.Lines()[0];
    ASSERT_EQ(vehicles.size(), 1u);
    const VehicleRecord& v = vehicles[0];
    ASSERT_EQ(v.rigidbody.size(), 1u);
    EXPECT_EQ(v.rigidbody[0].field, "mass");
    // std::get throws if the value was stored as another type, so this checks the type as well as
    // the number.
    EXPECT_EQ(std::get<float>(v.rigidbody[0].value), 1500.0f);
    ASSERT_EQ(v.car.size(), 3u);
    // Looks a setting up by name, so the test does not depend on the order in which the reader
    // lists them.
    auto car = [&](const char* field) {
        for (const auto& tuned : v.car)
            if (tuned.field == field) return tuned.value;
        // Records the failure without ending the test, since the lambda has to return a value. The
        // line below supplies one of the same type as the return in the loop, which the deduced
        // return type requires.
        ADD_FAILURE() << field << " not read";
        return zunk::content::TunedField{}.value;
    };
    EXPECT_EQ(std::get<float>(car("topSpeed")), 150.0f);
    EXPECT_EQ(std::get<std::string>(car("driveType")), "RearWheelDrive");
    EXPECT_EQ(std::get<engine::Vector3>(car("frontLeftWheelPosition")), engine::Vector3(-0.9f, 0.5f, 1.6f));
    ASSERT_EQ(v.parts.size(), 1u);
    EXPECT_EQ(v.parts[0].joint, PartJoint::Fixed);
    EXPECT_TRUE(v.parts[0].mirror);
    EXPECT_EQ(v.parts[0].shatterForceN, 900.0f);
}

// What the garage shows of a car: its price, bars and paints. The first car is always free.
TEST_F(ContentReadersTest, TheGarageFieldsOfACarAreReadAndCheckedOnePerProblem) {
    // The first vehicle must be free, so a price can only be tried on a second one. The text goes
    // into the Bus and must begin with a comma.
    const auto two = [](const std::string& second) {
        return R"({"vehicles": [{"name": "Van"}, {"name": "Bus")" + second + "}]}";
    };
    auto good =
        Vehicles(two(R"(, "price": 2500, "specs": {"speed": 0.8, "brakes": 0.2, "power": 1, "acceleration": 0,
        "nos": 0.5, "driveTerrain": "AWD"}, "paint": [0.1, 0.2, 0.3], "paints": ["own", "black", "yellow"])"));
    EXPECT_TRUE(problems.empty()) << problems.Lines()[0];
    ASSERT_EQ(good.size(), 2u);
    // The Van gives nothing but its name, so it shows the defaults.
    EXPECT_EQ(good[0].priceCoins, 0);
    EXPECT_EQ(good[0].paintCodes, std::vector<int>{0}) << "a car offers its own colour unless it says more";
    const VehicleRecord& bus = good[1];
    EXPECT_EQ(bus.priceCoins, 2500);
    EXPECT_EQ(bus.specs.speed, 0.8f);
    EXPECT_EQ(bus.specs.brakes, 0.2f);
    EXPECT_EQ(bus.specs.power, 1.0f);
    EXPECT_EQ(bus.specs.acceleration, 0.0f);
    EXPECT_EQ(bus.specs.nos, 0.5f);
    EXPECT_EQ(bus.specs.driveTerrain, "AWD");
    // The file gives three numbers; the fourth component is always expected to be 1.
    EXPECT_EQ(bus.paint, engine::Color(0.1f, 0.2f, 0.3f, 1.0f));
    // A code is the position of the name in the list that the error message below spells out: own
    // is 0, green 1, blue 2 and so on to black at 9. The order of the file is kept, so black comes
    // before yellow here.
    EXPECT_EQ(bus.paintCodes, (std::vector<int>{0, 9, 5}));

    struct Case {
        const char* label;
        std::string text;
        std::string problem;
        std::function<void(const VehicleRecord&)> check;  // on the last car
    };
    // The price 3e9 is beyond a 32-bit int, whose largest value is 2147483647, and must come out
    // as 0 rather than as some wrapped number.
    const Case cases[] = {
        {"the first car with a price", R"({"vehicles": [{"name": "Van", "price": 500}]})",
         "vehicles.json: vehicle 0: price: must be 0 for the first vehicle, which a new player owns, not "
         "500; it "
         "is free",
         [](const VehicleRecord& v) { EXPECT_EQ(v.priceCoins, 0); }},
        {"a negative price", two(R"(, "price": -5)"),
         "vehicles.json: vehicle 1: price: must be a whole number from 0 to 1000000, not -5",
         [](const VehicleRecord& v) { EXPECT_EQ(v.priceCoins, 0); }},
        {"a price past the wallet's reach", two(R"(, "price": 3e9)"),
         "vehicles.json: vehicle 1: price: must be a whole number from 0 to 1000000, not 3e9",
         [](const VehicleRecord& v) { EXPECT_EQ(v.priceCoins, 0); }},
        {"a bar past its slider", two(R"(, "specs": {"speed": 2, "nos": 0.9})"),
         "vehicles.json: vehicle 1: specs.speed: must be a number from 0 to 1, not 2",
         [](const VehicleRecord& v) {
             // One bad bar falls back to the middle, 0.5, and the bar beside it keeps its value.
             EXPECT_EQ(v.specs.speed, 0.5f);
             EXPECT_EQ(v.specs.nos, 0.9f);
         }},
        {"an unknown bar", two(R"(, "specs": {"grip": 0.5})"),
         "vehicles.json: vehicle 1: specs.grip: unknown key",
         [](const VehicleRecord& v) { EXPECT_EQ(v.specs.driveTerrain, "2WD"); }},
        {"a paint brighter than white", two(R"(, "paint": [1.2, 0, 0])"),
         "vehicles.json: vehicle 1: paint: must be a list of three numbers from 0 to 1, not [1.2,0,0]",
         [](const VehicleRecord& v) { EXPECT_EQ(v.paint, engine::Color(0.6f, 0.6f, 0.6f, 1.0f)); }},
        {"a colour the garage does not have", two(R"(, "paints": ["own", "pink", "red"])"),
         "vehicles.json: vehicle 1: paints[1]: must be one of \"own\", \"green\", \"blue\", \"white\", "
         "\"red\", "
         "\"yellow\", \"cyan\", \"magenta\", \"grey\", \"black\", not \"pink\"; it is left out",
         [](const VehicleRecord& v) {
             // The unknown name leaves no hole: own and red stay, as 0 and 4.
             EXPECT_EQ(v.paintCodes, (std::vector<int>{0, 4}));
         }},
        {"a colour offered twice", two(R"(, "paints": ["red", "blue", "red"])"),
         "vehicles.json: vehicle 1: paints[2]: repeats \"red\"; it is left out",
         [](const VehicleRecord& v) {
             // The first mention keeps its place and the repeat is dropped, so red, blue, red
             // gives 4, 2.
             EXPECT_EQ(v.paintCodes, (std::vector<int>{4, 2}));
         }},
        {"a colour by number", two(R"(, "paints": ["blue", 3])"),
         "vehicles.json: vehicle 1: paints[1]: must be one of \"own\", \"green\", \"blue\", \"white\", "
         "\"red\", "
         "\"yellow\", \"cyan\", \"magenta\", \"grey\", \"black\", not 3; it is left out",
         [](const VehicleRecord& v) { EXPECT_EQ(v.paintCodes, std::vector<int>{2}); }},
        {"no colour at all", two(R"(, "paints": [])"),
         "vehicles.json: vehicle 1: paints: offers no colour; the car's own colour is offered",
         [](const VehicleRecord& v) { EXPECT_EQ(v.paintCodes, std::vector<int>{0}); }},
    };
    // In these cases the number 3 is refused although it would be the code of white, as the file
    // may use names only. An empty list ends at the car's own colour like an absent one, but is
    // reported.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto vehicles = Vehicles(c.text);
        // Calling back() on an empty vector is undefined, so the test must stop here if nothing
        // was read.
        ASSERT_FALSE(vehicles.empty());
        EXPECT_EQ(problems.Lines(), std::vector<std::string>{c.problem});
        c.check(vehicles.back());
    }
}

// A setting content may tune must exist in the component's field table, or it would be
// reported as a fault only once a car is built.
TEST_F(ContentReadersTest, EveryTunableIsAFieldOfItsComponent) {
    // Holds a reference and a view, not copies, so the tables behind them must outlive the loop.
    struct Table {
        const engine::TypeInfo& type;
        std::span<const zunk::content::Tunable> tunables;
    };
    // A component whose settings become tunable by content needs its own row here to be covered.
    const Table tables[] = {
        {engine::Rigidbody::StaticType(), zunk::content::RigidbodyTunables()},
        {engine::vehicle::CarController::StaticType(), zunk::content::CarTunables()},
    };
    for (const Table& t : tables)
        for (const auto& tunable : t.tunables) {
            SCOPED_TRACE(tunable.field);
            const engine::FieldInfo* field = t.type.FindField(tunable.field);
            // Guards the use of field on the next line. As this is the test body itself, a missing
            // field ends the test, and the tunables after it are not checked.
            ASSERT_NE(field, nullptr);
            EXPECT_FALSE(field->isStatic);
            // The finite check rules out infinity and NaN as limits, and the order check rules out
            // a range that no value could meet. Equal limits are allowed.
            EXPECT_TRUE(std::isfinite(tunable.low) && std::isfinite(tunable.high) &&
                        tunable.low <= tunable.high);
        }
}

TEST_F(ContentReadersTest, AFileThatCannotBeUsedIsOneProblemAndNoRecords) {
    // The brackets are balanced, so the text is valid JSON and the depth alone can be the reason
    // to refuse it. A parser that calls itself once per bracket could run out of stack on it.
    const std::string deep = R"({"levels": )" + std::string(200000, '[') + std::string(200000, ']') + "}";
    struct Case {
        const char* label;
        // Puts the file into the state the case needs. The missing file does nothing here, because
        // the loop has already removed it.
        std::function<void()> make;
        std::string problem;
    };
    // The same path that Write builds from the directory and the name. Two of the expected lines
    // contain it.
    const fs::path file = dir / "levels.json";
    // The inner lambda runs later, after the argument is gone, so it keeps its own copy of the
    // text. It captures this because Write is a member.
    auto text = [&](std::string t) { return [this, t] { Write("levels.json", t); }; };
    // Opening a FIFO for reading normally waits until someone opens it for writing. The reader
    // must therefore look at the kind of file before opening it, or this case would hang instead
    // of failing.
    const Case cases[] = {
        {"missing", [] {}, "levels.json: document: -: cannot be read (" + file.string() + ": no such file)"},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
         "levels.json: document: -: cannot be read (" + file.string() + ": not a regular file)"},
        {"truncated", text(R"({"levels": [ {"name": )"),
         "levels.json: document: -: not valid JSON (at line 1"},
        {"nested 200000 deep", text(deep), "levels.json: document: -: nested deeper than 64 levels"},
        {"a list", text("[1, 2, 3]"),
         "levels.json: document: -: must be an object with a \"levels\" list, not [1,2,3]"},
        {"levels not a list", text(R"({"levels": 5})"),
         "levels.json: document: levels: must be a list, not 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Needed between cases, not just at the start: the FIFO would otherwise still be there,
        // and writing the next text into it would wait for a reader that never comes. Removing a
        // file that does not exist is no error.
        fs::remove(file);
        c.make();
        // Cleared by hand because the reader is called directly here and not through Levels.
        problems = {};
        EXPECT_TRUE(zunk::content::ReadLevelsFile(file, problems).empty());
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems.Lines()[0].substr(0, c.problem.size()), c.problem);
    }
}

}  // namespace
