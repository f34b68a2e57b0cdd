/*
 * Checks the content validator from both sides: the shipped assets must pass without a complaint,
 * and a folder of deliberately broken files must give an exact list of problem lines. The first
 * test goes through the reporting call with its return value and printed text, the second reads
 * the collected lines directly.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/content/CheckContent.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"

namespace {

namespace fs = std::filesystem;

TEST(CheckContentTest, TheShippedAssetsHaveNoProblem) {
    engine::LogCapture log;
    std::ostringstream out;
    const fs::path assets = engine::Application::dataPath();
    EXPECT_EQ(zunk::content::CheckContent(assets, out), 0);
    EXPECT_EQ(out.str(), "Content check of " + assets.string() + ": no problems\n");
    // Problems must not surface only in the log either, so the log is captured from before the
    // check.
    EXPECT_EQ(log.CountErrors(), 0);
}

// The settings resources go through the game's own readers, so their complaints are the same
// ones the game logs, given as problem lines of the resource's file.
TEST(CheckContentTest, SettingsResourcesAreCheckedByTheGamesReaders) {
    // The process id keeps runs at the same time apart; leftovers under a reused id are removed
    // first.
    const fs::path dir = fs::temp_directory_path() / ("zunk-check-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "Resources");
    std::ofstream(dir / "levels.json") << R"({"levels": []})";
    std::ofstream(dir / "vehicles.json") << R"({"vehicles": []})";
    // Valid brackets nested 200000 deep, far over the limit of 64, must end in a problem line and
    // not exhaust the stack.
    std::ofstream(dir / "Resources" / "GameplaySettings.json")
        << std::string(200000, '[') << std::string(200000, ']');
    std::ofstream(dir / "Resources" / "ZUNK Ids.json")
        << R"({"kind": "ZUNKSettings", "AD_SHOW_DELAY": "soon", "Brand": 3, "Extra": 1})";
    std::ofstream(dir / "Resources" / "PublisherLinks.json")
        << R"({"kind": "PublisherLinks", "StorePageTemplate": 5})";
    std::ofstream(dir / "Resources" / "Unused.json") << "{";

    const std::vector<std::string> lines = zunk::content::ValidateAssets(dir).Lines();
    // The order is part of the check: files come sorted by name, not as written above, and Brand
    // is reported before AD_SHOW_DELAY although it stands after it in the file.
    const std::vector<std::string> expected = {
        "Resources/GameplaySettings.json: GameplaySettings: -: is nested deeper than 64 levels; using the "
        "defaults",
        "Resources/PublisherLinks.json: PublisherLinks: StorePageTemplate: is not a text; kept ",
        "Resources/Unused.json: document: -: not valid JSON (at line 1, column 2: syntax error while parsing "
        "object "
        "key - unexpected end of input; expected string literal)",
        "Resources/ZUNK Ids.json: ZUNK Ids: Brand: is not an object; kept the empty brand",
        "Resources/ZUNK Ids.json: ZUNK Ids: AD_SHOW_DELAY: is not a number in range; kept 60",
        "Resources/ZUNK Ids.json: ZUNK Ids: Extra: unknown member; ignored",
    };
    // An EXPECT, so that the folder is still removed when the lines differ.
    EXPECT_EQ(lines, expected);
    fs::remove_all(dir);
}

}  // namespace
