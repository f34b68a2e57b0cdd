/*
 * Checks how ReadLevelsFile treats a level's "intro" block, through real files on disk. The
 * fixture gives a test its own temporary folder; Read writes a levels.json with one level around
 * the given intro text, reads it back and returns that level, leaving the complaints in the shared
 * problems field. Each Read overwrites the file and clears the problems, so a test must look at
 * them before it reads again. Two tests cover good intros of both kinds, and a table of cases
 * covers bad values, the length limit and what the reader falls back to.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/content/LevelReader.h"

namespace {

namespace fs = std::filesystem;
using zunk::content::IntroRecord;
using zunk::content::LevelRecord;
using zunk::content::Problems;

class IntroReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time in separate
        // processes from sharing a folder.
        dir = fs::temp_directory_path() / ("zunk-intro-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by a run that died before TearDown could still
        // be here; it is cleared first.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // One playable level with `intro` as its "intro" block.
    LevelRecord Read(const std::string& intro) {
        const fs::path file = dir / "levels.json";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before ReadLevelsFile opens it. The intro text goes in unquoted, so it can be
        // any JSON value, even a bare 5.
        std::ofstream(file) << R"({"levels": [{"name": "Ridge", "start": {"position": [0, 0, 0]},
            "completion": {"position": [0, 1.5, 40]}, "check": {"position": [0, 1.5, 70]}, "intro": )"
                            << intro << "}]}";
        // Without this, lines from an earlier Read in the same test would be counted again.
        problems = {};
        auto levels = zunk::content::ReadLevelsFile(file, problems);
        // An ASSERT can't be used in a function that returns a value, so the next line guards the
        // empty list itself and hands back a default record.
        EXPECT_EQ(levels.size(), 1u);
        return levels.empty() ? LevelRecord{} : levels[0];
    }

    fs::path dir;
    Problems problems;
};

// The field of view of 50 differs from the default of 60, so a test can tell a value that was read
// from one that was filled in.
const std::string kCamera = R"({"position": [0, 10, -10], "lookAt": [0, 0, 30], "fieldOfView": 50})";

TEST_F(IntroReaderTest, ASequenceIsReadWhole) {
    const LevelRecord level =
        Read(R"({"cameras": [)" + kCamera + R"(, {"position": [5, 6, 40], "lookAt": [0, 0, 40]}],
        "switchTimings": [2, 3.5], "animDuration": 6, "helpTexts": ["Go east", "Mind the wall"],
        "charactersPerSecond": 40, "nextTextDelay": 1.5})");
    EXPECT_EQ(problems.Lines(), std::vector<std::string>{});
    // This has to stop the test on failure, because the next line dereferences the optional.
    ASSERT_TRUE(level.intro);
    const IntroRecord& intro = *level.intro;
    EXPECT_EQ(intro.kind, IntroRecord::Kind::Sequence);
    ASSERT_EQ(intro.cameras.size(), 2u);
    EXPECT_EQ(intro.cameras[0].positionM, engine::Vector3(0, 10, -10));
    EXPECT_EQ(intro.cameras[0].lookAtM, engine::Vector3(0, 0, 30));
    EXPECT_EQ(intro.cameras[0].fieldOfViewDeg, 50.0f);
    EXPECT_EQ(intro.cameras[1].fieldOfViewDeg, 60.0f) << "the default";
    // 2 and 3.5, like the other fractions here, are exact in binary, so comparing floats for
    // equality is sound.
    EXPECT_EQ(intro.switchTimingsS, (std::vector<float>{2.0f, 3.5f}));
    EXPECT_EQ(intro.animDurationS, 6.0f);
    EXPECT_EQ(intro.helpTexts, (std::vector<std::string>{"Go east", "Mind the wall"}));
    EXPECT_EQ(intro.charactersPerSecond, 40.0f);
    EXPECT_EQ(intro.nextTextDelayS, 1.5f);
}

TEST_F(IntroReaderTest, AShotTakesOneCameraAndTheLevelsNameByDefault) {
    // A shot needs no help texts: none are given here and no problem is expected, while a sequence
    // without them is left out whole.
    LevelRecord level = Read(R"({"kind": "shot", "cameras": [)" + kCamera + "]}");
    EXPECT_EQ(problems.Lines(), std::vector<std::string>{});
    ASSERT_TRUE(level.intro);
    EXPECT_EQ(level.intro->kind, IntroRecord::Kind::Shot);
    EXPECT_EQ(level.intro->caption, "Ridge");
    level = Read(R"({"kind": "shot", "cameras": [)" + kCamera + R"(], "caption": "Ridge Pass"})");
    ASSERT_TRUE(level.intro);
    EXPECT_EQ(level.intro->caption, "Ridge Pass");
}

// Each bad value is one problem naming file, level and key; it takes its default or is left out,
// and an intro left with nothing to show is left out whole.
TEST_F(IntroReaderTest, ABadValueIsReportedAndDefaultedOrLeftOut) {
    // Deliberately unfinished JSON: the camera list and the object are still open. A case either
    // closes the list with "]" and adds keys, or first adds another camera after a comma. When a
    // case gives "helpTexts" again, the later value is the one the parser keeps.
    const std::string seq = R"({"helpTexts": ["Go"], "cameras": [)" + kCamera;
    struct Case {
        const char* label;
        std::string intro;
        std::vector<std::string> problems;  // after "levels.json: level 0: "
        std::function<void(const std::optional<IntroRecord>&)> check;
    };
    const std::string prefix = "levels.json: level 0: ";
    // A bad switch timing ends the list instead of being skipped: [2, -1, 3] keeps only 2, and the
    // valid 3 is dropped too. A bad camera or help text costs only itself, unless no camera
    // remains.
    const Case cases[] = {
        {"not an object",
         "5",
         {"intro: must be an object, not 5; the intro is left out"},
         [](const auto& i) { EXPECT_FALSE(i); }},
        {"duration past the start of play",
         seq + R"(], "animDuration": 20})",
         {"intro.animDuration: must be a number from 0 to 7.5 s, not 20"},
         [](const auto& i) { EXPECT_EQ(i->animDurationS, 7.5f); }},
        {"negative switch timing",
         seq + R"(], "switchTimings": [2, -1, 3]})",
         {"intro.switchTimings[1]: must be a number from 0 to 7.5 s, not -1; the switches stop before it"},
         [](const auto& i) { EXPECT_EQ(i->switchTimingsS, std::vector<float>{2.0f}); }},
        {"timing not a number",
         seq + R"(], "switchTimings": ["soon"]})",
         {"intro.switchTimings[0]: must be a number from 0 to 7.5 s, not \"soon\"; the switches stop before "
          "it"},
         [](const auto& i) { EXPECT_TRUE(i->switchTimingsS.empty()); }},
        {"typing too fast",
         seq + R"(], "charactersPerSecond": 0})",
         {"intro.charactersPerSecond: must be a number from 1 to 200 characters a second, not 0"},
         [](const auto& i) { EXPECT_EQ(i->charactersPerSecond, 25.0f); }},
        {"delay too long",
         seq + R"(], "nextTextDelay": 1e9})",
         {"intro.nextTextDelay: must be a number from 0 to 30 s, not 1e9"},
         [](const auto& i) { EXPECT_EQ(i->nextTextDelayS, 5.0f); }},
        {"field of view",
         R"({"helpTexts": ["Go"], "cameras": [{"position": [0, 5, 0], "lookAt": [0, 0, 9], "fieldOfView": 170}]})",
         {"intro.cameras[0].fieldOfView: must be a number from 10 to 120 degrees, not 170"},
         [](const auto& i) { EXPECT_EQ(i->cameras[0].fieldOfViewDeg, 60.0f); }},
        {"a camera looking at itself",
         seq + R"(, {"position": [1, 1, 1], "lookAt": [1, 1, 1]}]})",
         {"intro.cameras[1].lookAt: is the camera's own position, so it looks nowhere; the camera is left "
          "out"},
         [](const auto& i) { EXPECT_EQ(i->cameras.size(), 1u); }},
        {"a camera out of the world",
         seq + R"(, {"position": [1, 1, 1e7], "lookAt": [1, 1, 1]}]})",
         {"intro.cameras[1].position: must be a list of three numbers from -10000 to 10000 m, not "
          "[1,1,10000000.0]; "
          "the camera is left out"},
         [](const auto& i) { EXPECT_EQ(i->cameras.size(), 1u); }},
        {"a camera without an aim",
         seq + R"(, {"position": [1, 1, 1]}]})",
         {"intro.cameras[1].lookAt: missing; the camera is left out"},
         [](const auto& i) { EXPECT_EQ(i->cameras.size(), 1u); }},
        {"no usable camera",
         R"({"helpTexts": ["Go"], "cameras": [7]})",
         {"intro.cameras[0]: must be an object, not 7; the camera is left out",
          "intro.cameras: has no usable camera; the intro is left out"},
         [](const auto& i) { EXPECT_FALSE(i); }},
        {"no help texts",
         R"({"cameras": [)" + kCamera + "]}",
         {"intro.helpTexts: missing; the intro is left out"},
         [](const auto& i) { EXPECT_FALSE(i); }},
        {"a help text too long",
         seq + R"(], "helpTexts": ["Go", ")" + std::string(161, 'x') + R"("]})",
         {"intro.helpTexts[1]: is longer than 160 characters, so it would not fit; the text is left out"},
         [](const auto& i) { EXPECT_EQ(i->helpTexts, std::vector<std::string>{"Go"}); }},
        {"160 two-byte characters fit",
         seq + R"(], "helpTexts": [")" +
             [] {
                 std::string t;
                 // This letter takes two bytes in UTF-8, so the text is 160 characters but 320
                 // bytes. It passes the limit of 160, which shows that characters are counted, not
                 // bytes.
                 for (int k = 0; k < 160; ++k) t += "é";
                 return t;
             }() +
             R"("]})",
         {},
         [](const auto& i) { EXPECT_EQ(i->helpTexts[0].size(), 320u); }},
        {"unknown kind",
         seq + R"(], "kind": "movie"})",
         {"intro.kind: must be \"sequence\" or \"shot\", not \"movie\""},
         [](const auto& i) { EXPECT_EQ(i->kind, IntroRecord::Kind::Sequence); }},
        {"a shot with two cameras",
         R"({"kind": "shot", "cameras": [)" + kCamera + "," + kCamera + "]}",
         {"intro.cameras: has more than the one camera of a title shot; the rest are left out"},
         [](const auto& i) { EXPECT_EQ(i->cameras.size(), 1u); }},
        {"a caption too long",
         R"({"kind": "shot", "caption": ")" + std::string(61, 'c') + R"(", "cameras": [)" + kCamera + "]}",
         {"intro.caption: is longer than 60 characters, so it would not fit; the level's name shows"},
         [](const auto& i) { EXPECT_EQ(i->caption, "Ridge"); }},
        {"unknown key",
         seq + R"(], "music": "loud"})",
         {"intro.music: unknown key"},
         [](const auto& i) { EXPECT_TRUE(i); }},
    };
    for (const Case& c : cases) {
        // Adds the case's label to any failure below, since all cases share the same lines.
        SCOPED_TRACE(c.label);
        const LevelRecord level = Read(c.intro);
        std::vector<std::string> expected;
        for (const std::string& problem : c.problems) expected.push_back(prefix + problem);
        // Compares the whole list, so an extra line, a missing one or a different order fails as
        // well as a changed wording.
        EXPECT_EQ(problems.Lines(), expected);
        EXPECT_FALSE(level.empty) << "the level itself still plays";
        // Calling an empty std::function throws, so the test lets a case go without a check.
        if (c.check) c.check(level.intro);
    }
}

}  // namespace
