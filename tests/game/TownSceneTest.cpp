/*
 * Lays out and builds the game's town and checks the result at three levels. The layout tests call
 * the geometry functions directly on rectangles and town records, with no scene. The scene tests
 * build the town or the whole gameplay scene in an engine runtime, run some frames and then
 * inspect objects, physics and log. Tests that need other content write a folder of their own and
 * point the data path at it before building. The selected level passes through the preference
 * store, so the fixture opens that store before it creates a runtime.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/content/TownReader.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/TownLayout.h"
#include "game/scenes/TownSceneParts.h"
#include "level/GameController.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"
#include "support/FreshProcess.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vector3;
using zunk::scenes::town::Rect;

// Reads the town from the current data path, so a test that redirects the path must not expect the
// shipped one here. The check is an EXPECT because gtest's ASSERT macros return without a value
// and cannot be used in a function that returns one; the caller gets the record even when problems
// were found.
zunk::content::TownRecord ShippedTown() {
    zunk::content::Problems problems;
    auto town =
        zunk::content::ReadTownFile(engine::Application::dataPath() / zunk::content::kTownFile, problems);
    // Comparing the whole list, not just its size, prints each problem line when the check fails.
    EXPECT_EQ(problems.Lines(), std::vector<std::string>{});
    return town;
}

// Shared edges count as inside, and each edge may stick out by 0.001 to absorb float rounding:
// against an outer x0 of 3, an inner x0 of 2.9995 passes and 2.99 does not.
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x0 >= outer.x0 - 1e-3f && inner.x1 <= outer.x1 + 1e-3f && inner.z0 >= outer.z0 - 1e-3f &&
           inner.z1 <= outer.z1 + 1e-3f;
}

float Area(const Rect& r) {
    return r.Width() * r.Depth();
}

// Cuts holes out of a 10 by 10 block, area 100. The corner hole reaches from -5 to 2 on both axes
// but covers only 2 by 2 of the block, leaving 96; the side strip covers x 8 to 10 over the full
// depth, leaving 80 in one piece. A hole that misses the block must give the block back whole, and
// one that covers it must leave no piece.
TEST(TownLayoutTest, SubtractLeavesWhatTheHoleDoesNotCover) {
    struct Case {
        const char* name;
        Rect hole;
        float area;  // what is left
        std::size_t pieces;
    };
    const Rect block{0, 0, 10, 10};
    const std::vector<Case> cases = {
        {"apart", {20, 20, 30, 30}, 100.0f, 1},   {"a corner", {-5, -5, 2, 2}, 96.0f, 2},
        {"the middle", {4, 4, 6, 6}, 96.0f, 4},   {"a side strip", {8, -1, 11, 11}, 80.0f, 1},
        {"all of it", {-1, -1, 11, 11}, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto left = zunk::scenes::town::Subtract(block, c.hole);
        EXPECT_EQ(left.size(), c.pieces);
        // Four checks together prove an exact cover: the pieces stay in the block, miss the hole,
        // miss each other, and their areas add up to what is left. The area alone would not notice
        // a gap made up for by an overlap.
        float area = 0.0f;
        for (const Rect& piece : left) {
            area += Area(piece);
            EXPECT_TRUE(Inside(piece, block));
            // Pieces share edges with the hole and with each other, so this holds only as long as
            // Overlaps treats touching rectangles as apart.
            EXPECT_FALSE(piece.Overlaps(c.hole));
            for (const Rect& other : left) {
                // Compares addresses, not values, so that two equal pieces would still be caught
                // as overlapping.
                if (&other != &piece) {
                    EXPECT_FALSE(piece.Overlaps(other));
                }
            }
        }
        EXPECT_FLOAT_EQ(area, c.area);
    }
}

// Gives each test its own folder, preference store and engine runtime. Tests may replace the
// runtime midway to build another scene; the store stays open across that.
class TownSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        process_.emplace("town");
        root = process_->folder();
        fs::create_directories(root / "data");
        engine::Application::SetPersistentDataPath(root / "data");
        engine::PlayerPrefs::Open(root / "data" / "prefs.sqlite");
        rt = std::make_unique<engine::Runtime>();
    }
    // Undoes SetUp in reverse: the runtime ends while the preference store is still open, and the
    // store closes before the process object that supplied its folder is dropped.
    void TearDown() override {
        rt.reset();
        engine::PlayerPrefs::Close();
        process_.reset();
    }

    // Optional so that SetUp and TearDown, not the fixture's constructor and destructor, decide
    // when it begins and ends.
    std::optional<testsupport::FreshProcess> process_;
    fs::path root;
    std::unique_ptr<engine::Runtime> rt;
};

// Every building stands on its block behind the pavement, on no street and in no roundabout,
// clear of every other; the lamps stand on the pavements; the same seed lays the same town.
TEST_F(TownSceneTest, TheShippedTownIsLaidOutOnItsBlocksTheSameEveryTime) {
    const auto town = ShippedTown();
    ASSERT_TRUE(town.usable);
    const auto blocks = zunk::scenes::town::LayBlocks(town);
    // Blocks are the gaps between neighbouring streets, so n streets along an axis give n - 1
    // columns or rows; two by two streets enclose a single block.
    ASSERT_EQ(blocks.size(), (town.streetsXM.size() - 1) * (town.streetsZM.size() - 1));
    // Collects the footprints of all blocks, so a building is also compared with those of blocks
    // laid earlier.
    std::vector<Rect> all;
    for (const auto& block : blocks) {
        SCOPED_TRACE("block " + std::to_string(block.column) + "," + std::to_string(block.row));
        // Two generators with the same seed, so that both layouts start from the same state and
        // must agree plot by plot.
        zunk::scenes::town::TownRandom random(7), again(7);
        const auto plots = zunk::scenes::town::LayBuildings(block, town.pavementWidthM, 6, random);
        const auto replay = zunk::scenes::town::LayBuildings(block, town.pavementWidthM, 6, again);
        ASSERT_EQ(plots.size(), replay.size());
        const float p = town.pavementWidthM;
        // The block shrunk by the pavement's width on all four sides.
        const Rect behindPavement{block.area.x0 + p, block.area.z0 + p, block.area.x1 - p, block.area.z1 - p};
        for (std::size_t i = 0; i < plots.size(); ++i) {
            const auto& plot = plots[i];
            EXPECT_EQ(plot.footprint.x0, replay[i].footprint.x0);
            EXPECT_EQ(plot.heightM, replay[i].heightM);
            EXPECT_TRUE(Inside(plot.footprint, behindPavement));
            EXPECT_GE(plot.heightM, block.minHeightM);
            EXPECT_LE(plot.heightM, block.maxHeightM);
            for (const Rect& hole : block.holes) EXPECT_FALSE(plot.footprint.Overlaps(hole));
            // Runs before the plot itself is added to the list, otherwise it would be found
            // overlapping itself.
            for (const Rect& other : all) EXPECT_FALSE(plot.footprint.Overlaps(other));
            all.push_back(plot.footprint);
        }
        // Paving the full rectangle would give an equal area and fail here.
        float slabArea = 0.0f;
        for (const Rect& slab : block.slabs) slabArea += Area(slab);
        EXPECT_LT(slabArea, Area(block.area)) << "the corners are cut back";
    }
    // Guards against an empty result: the loops above would pass without checking anything if no
    // buildings were laid. The lamp count below does the same for its loop.
    EXPECT_GT(all.size(), 100u);
    const auto lamps = zunk::scenes::town::LayLamps(town, blocks);
    EXPECT_GT(lamps.size(), 100u);
    // Streets are given by their centre lines, so a lamp is off the road when it is more than half
    // a road's width from the line.
    const float half = town.roadWidthM * 0.5f;
    for (const Vector3& lamp : lamps) {
        for (float x : town.streetsXM) EXPECT_GT(std::abs(lamp.x - x), half) << "a lamp on a street";
        for (float z : town.streetsZM) EXPECT_GT(std::abs(lamp.z - z), half) << "a lamp on a street";
    }
}

// The static town has colliders and renderers and nothing else; the parked cars and the cones
// are bodies of their own mass that a blow sends on their way.
TEST_F(TownSceneTest, OnlyTheParkedCarsAndConesMoveAndAKnockMovesThem) {
    const auto record = ShippedTown();
    GameObject* town = zunk::scenes::BuildTown(record);
    ASSERT_NE(town, nullptr);
    rt->RunFrames(2);
    int cones = 0, parked = 0, other = 0;
    // Walks the whole tree with an explicit stack. The order of visits does not matter, since only
    // counts and single components are checked.
    std::vector<GameObject*> stack = {town};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        for (engine::Transform* child : go->transform().children()) stack.push_back(&child->gameObject());
        for (const auto& component : go->components()) {
            const std::string& type = component->GetType().name;
            // Whatever gets past this line must be a Rigidbody on a cone or a parked car; a body
            // on anything else, or another component type, fails the test by name.
            if (type == "Transform" || type == "MeshRenderer" || type == "BoxCollider") continue;
            auto* body = dynamic_cast<engine::Rigidbody*>(component.get());
            if (body && go->name == "TrafficCone") {
                EXPECT_EQ(body->mass, record.coneMassKg);
                ++cones;
            } else if (body && go->name == "ParkedCar") {
                EXPECT_EQ(body->mass, record.parkedCarMassKg);
                ++parked;
            } else {
                ADD_FAILURE() << go->name << " has a " << type;
                ++other;
            }
        }
    }
    EXPECT_EQ(parked, static_cast<int>(record.parkedCars.size()));
    // Each record entry is a row of several cones, so the expected number is the sum of the row
    // counts.
    int rowCones = 0;
    for (const auto& row : record.cones) rowCones += row.count;
    EXPECT_EQ(cones, rowCones);

    // A cone given a knock topples and slides; it settles on the ground, not through it.
    GameObject* cone = GameObject::Find("TrafficCone");
    ASSERT_NE(cone, nullptr);
    const Vector3 before = cone->transform().position();
    cone->GetComponent<engine::Rigidbody>()->SetVelocity({6.0f, 0.0f, 0.0f});
    rt->RunFrames(120);
    const Vector3 after = cone->transform().position();
    EXPECT_GT(glm::distance(after, before), 1.0f);
    EXPECT_GT(after.y, -0.1f);
}

// A ramp's slope is where its wedge is drawn: a ray down meets it low at one end and high at the other.
TEST_F(TownSceneTest, ARampRisesAlongItsHeading) {
    zunk::content::TownRecord record;
    record.streetsXM = {0.0f, 120.0f};
    record.streetsZM = {0.0f, 120.0f};
    // Centred at z = 60 with heading 0, length 10 and height 2, the wedge runs from z = 55 to 65
    // and gains 0.2 per unit: 0.2 at 56, 1.0 at 60 and 1.8 at 64.
    record.ramps.push_back({Vector3(60.0f, 0.0f, 60.0f), 0.0f, 6.0f, 10.0f, 2.0f});
    // Set by hand because this record does not come from the file reader.
    record.usable = true;
    ASSERT_NE(zunk::scenes::BuildTown(record), nullptr);
    rt->RunFrames(2);
    // Casts down from y = 10 over a length of 20. A miss gives -1, which lies outside the
    // tolerance of every check below.
    const auto heightAt = [](float z) {
        engine::RaycastHit hit;
        return engine::Physics::Raycast({60.0f, 10.0f, z}, {0.0f, -1.0f, 0.0f}, hit, 20.0f) ? hit.point.y
                                                                                            : -1.0f;
    };
    EXPECT_NEAR(heightAt(56.0f), 0.2f, 0.2f) << "low end";
    EXPECT_NEAR(heightAt(60.0f), 1.0f, 0.25f);
    EXPECT_NEAR(heightAt(64.0f), 1.8f, 0.25f) << "high end";
}

// A level in a town whose file is missing is told of and played on open ground; a town file
// without usable streets likewise.
TEST_F(TownSceneTest, ATownThatCannotBeReadLeavesItsLevelsOnOpenGround) {
    fs::create_directories(root / "content");
    // Copies from the current data path, so this has to happen before the path is switched to the
    // new folder.
    for (const fs::path& file : {fs::path("vehicles.json"), fs::path("Resources")})
        fs::copy(engine::Application::dataPath() / file, root / "content" / file,
                 fs::copy_options::recursive);
    std::ofstream(root / "content" / "levels.json") << R"({"levels": [{"place": "town",
        "start": {"position": [0, 0, 0]}, "completion": {"position": [0, 1.5, 40]},
        "check": {"position": [0, 1.5, 70]}}]})";
    engine::Application::SetDataPath(root / "content");
    // The empty string stands for no file at all and must come first, because the second pass
    // leaves a town.json behind. That one has a single x street, which encloses no block.
    for (const char* town : {"", R"({"streets": {"x": [0], "z": [0, 120]}})"}) {
        SCOPED_TRACE(town);
        if (*town) std::ofstream(root / "content" / "town.json") << town;
        engine::LogCapture log;
        // Ends the old runtime before the next is constructed; assigning directly would have both
        // alive for a moment.
        rt.reset();
        rt = std::make_unique<engine::Runtime>();
        zunk::scenes::BuildGameplay();
        rt->RunFrames(30);
        EXPECT_EQ(GameObject::FindIncludingInactive(zunk::scenes::kTownRoot), nullptr);
        EXPECT_TRUE(
            log.Contains(*town ? "town.json: town: streets.x:" : "town.json: document: -: cannot be read"));
        EXPECT_TRUE(log.Contains("The town could not be built; its levels are played on open ground"));
        EXPECT_TRUE(GameObject::Find("Level0")) << "the level itself is played";
    }
}

// The town is built for the levels played in it: the missions and every other kind of level
// shipped (checkpoint run, race, chase, derby) alike.
class TownLevelTest : public TownSceneTest, public ::testing::WithParamInterface<std::pair<int, bool>> {};

// The parameter pairs a level index with whether the town is expected. The level is stored before
// the build, which picks the level to play from it.
TEST_P(TownLevelTest, TheTownStaysForItsLevelsAndGoesForTheOthers) {
    engine::PlayerPrefs::SetInt("SelectedLevel", GetParam().first);
    zunk::scenes::BuildGameplay();
    rt->RunFrames(30);
    EXPECT_EQ(GameObject::FindIncludingInactive(zunk::scenes::kTownRoot) != nullptr, GetParam().second);
}

// The level number becomes the test's name suffix, and gtest needs those unique, so a level may be
// listed only once.
INSTANTIATE_TEST_SUITE_P(Levels, TownLevelTest,
                         ::testing::Values(std::pair{0, true}, std::pair{9, true}, std::pair{10, true},
                                           std::pair{13, true}, std::pair{14, true}, std::pair{15, true},
                                           std::pair{16, true}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.first); });

// A level off the town, beside one in it, is played without the town.
TEST_F(TownSceneTest, ALevelOffTheTownGoesWithoutIt) {
    fs::create_directories(root / "content");
    for (const fs::path& file : {fs::path("vehicles.json"), fs::path("Resources"), fs::path("town.json")})
        fs::copy(engine::Application::dataPath() / file, root / "content" / file,
                 fs::copy_options::recursive);
    std::ofstream(root / "content" / "levels.json") << R"({"levels": [
        {"place": "town", "start": {"position": [3, 0, 20]}, "completion": {"position": [3, 1.5, 60]},
         "check": {"position": [3, 1.5, 80]}},
        {"start": {"position": [0, 0, -600]}, "completion": {"position": [0, 1.5, -560]},
         "check": {"position": [0, 1.5, -540]}}]})";
    engine::Application::SetDataPath(root / "content");
    // Level 0 names the town as its place and level 1 names none. Both passes share one content
    // folder and store, so only the selected level differs.
    for (const auto& [level, town] : {std::pair{0, true}, std::pair{1, false}}) {
        SCOPED_TRACE(level);
        rt.reset();
        rt = std::make_unique<engine::Runtime>();
        engine::PlayerPrefs::SetInt("SelectedLevel", level);
        zunk::scenes::BuildGameplay();
        rt->RunFrames(30);
        EXPECT_EQ(GameObject::FindIncludingInactive(zunk::scenes::kTownRoot) != nullptr, town);
        EXPECT_TRUE(GameObject::Find("Level" + std::to_string(level))) << "the level itself is played";
    }
}

}  // namespace
