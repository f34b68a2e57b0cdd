/*
 * Checks ReadTown on JSON text held in memory, with no file involved. The local Read parses the
 * text and passes it on with the caller's Problems, which the tests then compare along with the
 * returned TownRecord. One test reads a town with every value good, one runs a table of texts with
 * a single fault each, and the last shows that a bad entry doesn't take its neighbours with it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/content/TownReader.h"

namespace {

using zunk::content::Problems;
using zunk::content::TownRecord;

// A fragment without its outer braces, so that a test can add more sections after it. Three x
// streets and two z streets enclose two columns and one row of blocks: cell [1, 0] is the last one
// on the grid, and [2, 0] is off it.
const char* const kStreets = R"("streets": {"x": [0, 120, 240], "z": [0, 120]})";

// The text must be well-formed JSON: parse throws on anything else, before ReadTown is reached.
TownRecord Read(const std::string& text, Problems& problems) {
    return zunk::content::ReadTown(nlohmann::json::parse(text), problems);
}

TEST(TownReaderTest, AWholeTownIsRead) {
    Problems problems;
    const TownRecord town = Read(std::string("{") + kStreets + R"(,
        "buildings": {"minHeight": 10, "maxHeight": 20, "seed": 3},
        "blocks": [{"cell": [1, 0], "kind": "park"}],
        "roundabouts": [{"center": [120, 0, 0], "island": 6, "outer": 18}],
        "landmarks": [{"name": "Tower", "kind": "tower", "position": [60, 0, 60], "height": 40}],
        "harbour": {"quay": {"center": [100, 0, -30], "size": [200, 0, 40]}, "cranes": [[50, 0, -45]],
                    "containers": [{"position": [80, 0, -30], "heading": 90, "columns": 2, "rows": 1, "stack": 3}]},
        "ramps": [{"position": [60, 0, -30], "heading": 90, "width": 5, "length": 9, "height": 1.2}],
        "parkedCars": {"mass": 1300, "cars": [{"position": [4.8, 0, 60], "heading": 180}]},
        "cones": {"mass": 3, "rows": [{"from": [0, 0, 30], "to": [0, 0, 50], "count": 5}]}})",
                                 problems);
    EXPECT_EQ(problems.Lines(), std::vector<std::string>{});
    ASSERT_TRUE(town.usable);
    EXPECT_EQ(town.streetsXM, (std::vector<float>{0, 120, 240}));
    EXPECT_EQ(town.seed, 3);
    ASSERT_EQ(town.blocks.size(), 1u);
    EXPECT_EQ(town.blocks[0].kind, zunk::content::BlockKind::Park);
    // The block gives no height of its own, so the 20 comes from "maxHeight" in the buildings
    // section.
    EXPECT_EQ(town.blocks[0].maxHeightM, 20.0f) << "a block takes the town's heights";
    ASSERT_EQ(town.roundabouts.size(), 1u);
    EXPECT_EQ(town.roundabouts[0].outerRadiusM, 18.0f);
    ASSERT_TRUE(town.harbour);
    // The at() calls from here on throw on an empty list, which fails the test cleanly without a
    // size check before each one.
    EXPECT_EQ(town.harbour->containers.at(0).stack, 3);
    EXPECT_EQ(town.ramps.at(0).heightM, 1.2f);
    EXPECT_EQ(town.parkedCarMassKg, 1300.0f);
    EXPECT_EQ(town.parkedCars.at(0).headingDeg, 180.0f);
    EXPECT_EQ(town.coneMassKg, 3.0f);
    EXPECT_EQ(town.cones.at(0).count, 5);
}

// Each bad value is named by file, section and key; a town without streets is not built, any
// other bad entry is left out or takes its default.
TEST(TownReaderTest, BadValuesAreNamedAndLeftOut) {
    struct Case {
        const char* name;
        std::string text;
        std::string problem;  // the start of the one problem line
        bool usable;
    };
    // A std::string, because "{" + kStreets would try to add two pointers.
    const std::string s = kStreets;
    // The numbers sit on the wrong side of one rule each. Streets at 0 and 30 are 30 m apart,
    // under the 38 m needed, and the step from 240 back to 120 fails the same rule. An island of
    // 10 m needs an outer radius of at least 16, so 12 is refused. Only faults in the street lists
    // make the town unusable; a bad roadWidth doesn't.
    const std::vector<Case> cases = {
        {"no streets", "{}", "town.json: town: streets: missing; the town is not built", false},
        {"streets out of order", R"({"streets": {"x": [0, 240, 120], "z": [0, 120]}})",
         "town.json: town: streets.x: has streets 240 and 120 m closer than 38 m", false},
        {"streets too close", R"({"streets": {"x": [0, 30], "z": [0, 120]}})",
         "town.json: town: streets.x: has streets 0 and 30 m closer than 38 m", false},
        {"street not a number", R"({"streets": {"x": [0, "a"], "z": [0, 120]}})",
         "town.json: town: streets.x: must be a list of 2 to 16 numbers", false},
        {"road too wide", R"({"streets": {"x": [0, 120], "z": [0, 120], "roadWidth": 90}})",
         "town.json: town: streets.roadWidth: must be a number from 6 to 30 m", true},
        {"block off the grid", "{" + s + R"(, "blocks": [{"cell": [2, 0]}]})",
         "town.json: town: blocks[0].cell: must be [column, row] with a column from 0 to 1", true},
        {"block kind", "{" + s + R"(, "blocks": [{"cell": [0, 0], "kind": "lake"}]})",
         "town.json: town: blocks[0].kind: must be \"buildings\", \"park\" or \"plaza\"", true},
        {"heights upside down", "{" + s + R"(, "buildings": {"minHeight": 30, "maxHeight": 10}})",
         "town.json: town: buildings.maxHeight: is below minHeight 30 m", true},
        {"ring too narrow",
         "{" + s + R"(, "roundabouts": [{"center": [120, 0, 0], "island": 10, "outer": 12}]})",
         "town.json: town: roundabouts[0].outer: must be at least 6 m past the island's 10 m", true},
        {"landmark kind", "{" + s + R"(, "landmarks": [{"kind": "castle", "position": [0, 0, 0]}]})",
         "town.json: town: landmarks[0].kind: must be \"tower\", \"fountain\" or \"lighthouse\"", true},
        {"landmark nowhere", "{" + s + R"(, "landmarks": [{"kind": "tower"}]})",
         "town.json: town: landmarks[0].position: missing; it is left out", true},
        {"harbour without quay", "{" + s + R"(, "harbour": {"cranes": []}})",
         "town.json: town: harbour.quay: missing; the town has no harbour", true},
        {"ramp too steep", "{" + s + R"(, "ramps": [{"position": [0, 0, 0], "length": 2, "height": 3}]})",
         "town.json: town: ramps[0].height: must be below the length 2 m", true},
        {"parked car too heavy", "{" + s + R"(, "parkedCars": {"mass": 1e9, "cars": []}})",
         "town.json: town: parkedCars.mass: must be a number from 0.5 to 5000 kg", true},
        {"cone row too long",
         "{" + s + R"(, "cones": {"rows": [{"from": [0, 0, 0], "to": [0, 0, 9], "count": 1000}]}})",
         "town.json: town: cones.rows[0].count: must be a whole number from 1 to 100", true},
        {"unknown section", "{" + s + R"(, "airport": {}})", "town.json: town: airport: unknown key", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so the count below covers this case alone.
        Problems problems;
        const TownRecord town = Read(c.text, problems);
        // Has to be an ASSERT, as the next line takes the first element. It also holds each text
        // to exactly one complaint, with no follow-on ones.
        ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems.Lines());
        // Searching backwards from position 0 can match only at the very start, so 0 means the
        // line begins with the expected text; its ending is free to differ.
        EXPECT_EQ(problems.Lines()[0].rfind(c.problem, 0), 0u) << problems.Lines()[0];
        EXPECT_EQ(town.usable, c.usable);
    }
}

TEST(TownReaderTest, AnEntryLeftOutLeavesTheOthers) {
    Problems problems;
    // The middle landmark has a word where its position should be; the ones on either side are
    // good.
    const TownRecord town = Read("{" + std::string(kStreets) + R"(, "landmarks": [
        {"kind": "tower", "position": [0, 0, 0]}, {"kind": "tower", "position": "here"},
        {"kind": "fountain", "position": [5, 0, 5]}]})",
                                 problems);
    EXPECT_EQ(problems.size(), 1u);
    ASSERT_EQ(town.landmarks.size(), 2u);
    // The third entry of the text is now the second of the list: the gap is closed and the order
    // kept.
    EXPECT_EQ(town.landmarks[1].kind, zunk::content::LandmarkKind::Fountain);
}

}  // namespace
