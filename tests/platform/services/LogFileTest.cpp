/*
 * Drives LogFile through the static Log functions and, where a file can be written, reads it back
 * from disk to check content, order and size. Each test keeps its log in the fixture's own
 * temporary folder. Console output is switched off for the test's duration and on again
 * afterwards, since that switch is shared state. Lines reach a LogFile while the object lives, so
 * the inner blocks matter: closing one ends a run before the next step looks at the file.
 */
#include "platform/services/LogFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/services/Log.h"
#include "platform/services/TempDir.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Binary mode keeps line ends exactly as written. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetConsoleEnabled(false); }
    void TearDown() override { Log::SetConsoleEnabled(true); }
    testutil::TempDir temp_;
};

TEST_F(LogFileTest, EveryLevelIsAppendedAcrossRunsAsOnTheConsole) {
    const fs::path path = temp_.path() / "zunkdrive.log";
    {
        LogFile file(path);
        ASSERT_TRUE(file.ok()) << file.error();
        Log::Info("Game is Completed .......!!!!!!!!!!");
        Log::Warning("slow frame");
        Log::Error("bad field");
    }
    Log::Info("not while no file is open");
    {
        LogFile again(path);
        Log::Info("second run");
    }
    const std::string text = ReadAll(path);
    // The leading newline pins the first message to the start of a line, so Info has no prefix
    // while the other two levels do.
    EXPECT_NE(text.find("\nGame is Completed .......!!!!!!!!!!\nWarning: slow frame\nError: bad field\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("not while no file is open"), std::string::npos);
    EXPECT_LT(text.find("bad field"), text.find("second run"));
    // One header per run, so the runs in one file can be told apart.
    EXPECT_EQ(text.find("---- log opened "), 0u);
    // Starting at 1 skips the header already found at 0, so a hit must be the second run's.
    EXPECT_NE(text.find("---- log opened ", 1), std::string::npos);
}

TEST_F(LogFileTest, APassedCapRotatesToOneOlderFile) {
    const fs::path path = temp_.path() / "zunkdrive.log";
    const std::uintmax_t cap = 400;
    {
        LogFile file(path, cap);
        // The 200 lines come to 5890 bytes against a cap of 400, so rotation happens many times
        // and the older file is replaced repeatedly.
        for (int i = 0; i < 200; ++i) Log::Info("line number " + std::to_string(i) + " of a long run");
    }
    const fs::path older = LogFile::RotatedPath(path);
    ASSERT_TRUE(fs::exists(older));
    EXPECT_LE(fs::file_size(path), cap);
    EXPECT_LE(fs::file_size(older), cap);
    EXPECT_FALSE(fs::exists(temp_.path() / "zunkdrive.log.2"));
    const std::string newest = ReadAll(path);
    EXPECT_NE(newest.find("line number 199 of a long run\n"), std::string::npos);
    EXPECT_EQ(ReadAll(older).find("line number 0 of"), std::string::npos) << "the oldest lines are dropped";
    // The rotated file ends on a whole line.
    EXPECT_EQ(ReadAll(older).back(), '\n');

    // A file already over its cap from an earlier run is rotated before anything is added.
    ASSERT_GT(fs::file_size(path), 100u);
    // The file left by the loop is larger than this new cap, so opening it moves the numbered
    // lines away and starts again with a header.
    LogFile smaller(path, 100);
    Log::Info("fresh");
    const std::string text = ReadAll(path);
    EXPECT_EQ(text.find("---- log opened "), 0u) << text;
    EXPECT_NE(text.find("\nfresh\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("line number"), std::string::npos) << text;
}

TEST_F(LogFileTest, AnUnwritablePlaceIsReportedAndLoggingGoesOn) {
    // The parent folder is never created, so opening has to fail, and the error must name the full
    // path.
    const fs::path path = temp_.path() / "missing-folder" / "zunkdrive.log";
    LogFile file(path);
    EXPECT_FALSE(file.ok());
    EXPECT_NE(file.error().find(path.string()), std::string::npos) << file.error();
    LogCapture capture;
    Log::Info("still logged");
    EXPECT_TRUE(capture.Contains("still logged"));
}

}  // namespace
}  // namespace engine
