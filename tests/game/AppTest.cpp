/*
 * Drives zunk::App through whole runs: Boot takes the data folder and opens the prefs, the first
 * Step builds the start scene, and Quit destroys the objects, commits the prefs and lets go of the
 * folder. Finish also ends a run, turning lost saves into a failing exit code. The prefs, the
 * clock, the time and the World and Gauge statics belong to the process rather than to one App, so
 * the tests check what a restart resets, what a second App may touch and what a refused Boot
 * leaves alone.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#include "GameTestSupport.h"
#include "game/App.h"
#include "game/DemoRun.h"
#include "platform/core/FrameStats.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Application.h"
#include "platform/services/Clock.h"
#include "platform/services/Log.h"
#include "support/RunInChild.h"

namespace gametest {
namespace {

using AppTest = GameTest;

// Reads the bytes unchanged; a file that can't be opened gives an empty string, not an error.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

using testsupport::RunInChild;

TEST_F(AppTest, BootOpensThePrefsAndBuildsTheStartSceneInTheFirstFrame) {
    zunk::App app(Config());
    app.Boot();
    EXPECT_TRUE(app.running());
    EXPECT_TRUE(engine::PlayerPrefs::IsOpen());
    EXPECT_EQ(engine::Application::persistentDataPath(), dir_);
    EXPECT_EQ(app.prefsFile(), dir_ / "prefs.sqlite");
    // Boot leaves no scene active: the start scene is loaded inside the first Step.
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "");
    app.Step();
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), kStart);
    // Frames last 1/60 s here (RunFor(0.5) makes 30 of them further down), so the first one's
    // 0.0167 is printed as 0.02.
    EXPECT_EQ(sceneLog_.str(), "[0.02s] scene (none) -> gametest.Start\n");
    EXPECT_TRUE(std::filesystem::exists(dir_ / "prefs.sqlite"));
}

// Quitting tears the objects down before the store commits, so what OnDestroy writes is saved.
TEST_F(AppTest, QuitDestroysTheObjectsThenCommitsThePrefs) {
    {
        zunk::App app(Config());
        app.Boot();
        app.Step();
        auto* gauge = engine::FindObjectOfType<Gauge>();
        ASSERT_NE(gauge, nullptr);
        gauge->count = 12;
        app.Quit();
        EXPECT_FALSE(app.running());
        EXPECT_FALSE(engine::Runtime::HasCurrent());
        EXPECT_FALSE(engine::PlayerPrefs::IsOpen());
    }
    // The store is reset and opened again so that the 12 has to come from the file, not from
    // values still in memory.
    engine::PlayerPrefs::ResetForTests();
    engine::PlayerPrefs::Open(dir_ / "prefs.sqlite");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("gametest.lastCount"), 12);
}

TEST_F(AppTest, RestartStartsFromProcessStartStateButKeepsTheClock) {
    zunk::App app(Config());
    app.Boot();
    app.RunFrames(3);
    engine::Clock::Set(engine::DateTime::FromCivil(2026, 1, 2, 3, 4, 5));
    World::level = 5;
    World::weather = "storm";
    engine::Time::SetTimeScale(0.25f);
    engine::PlayerPrefs::SetString("gametest.name", "Ann");

    app.Restart();
    EXPECT_EQ(World::level, 1);
    EXPECT_EQ(World::weather, "sunny");
    // Still zero because Restart only boots; the next Step builds the start scene and its one
    // Gauge.
    EXPECT_EQ(Gauge::created, 0);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(engine::Time::frameCount(), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetString("gametest.name"), "Ann");
    EXPECT_EQ(engine::Clock::Now(), engine::DateTime::FromCivil(2026, 1, 2, 3, 4, 5));
    app.Step();
    EXPECT_EQ(Gauge::created, 1);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), kStart);
}

TEST_F(AppTest, TheGameAskingToQuitEndsTheRunAfterThatFrame) {
    zunk::App app(Config());
    app.Boot();
    app.Step();
    engine::Application::Quit();
    app.RunFor(5.0);
    EXPECT_FALSE(app.running());
    // One frame from Step and one from RunFor, which sees the request after its first frame
    // instead of going on for the 300 frames that 5 s would take.
    EXPECT_EQ(engine::Time::frameCount(), 2);
    // Booting the same App again clears the quit request and counts frames from zero, so 0.5 s
    // ends at 30 rather than 32.
    app.Boot();
    EXPECT_FALSE(engine::Application::IsQuitting());
    app.RunFor(0.5);
    EXPECT_TRUE(app.running());
    EXPECT_EQ(engine::Time::frameCount(), 30);
}

// A long run's frame times cover all of it, restarts included, and the last stretch is printed at
// the end rather than lost.
TEST_F(AppTest, FrameStatsCoverTheWholeRunAcrossRestarts) {
    std::ostringstream stats;
    {
        zunk::AppConfig config = Config();
        // An hour is far beyond these eight frames, so no periodic line falls due and whatever is
        // printed comes from Finish.
        config.statsEverySeconds = 3600.0;
        config.statsLog = &stats;
        zunk::App app(config);
        // The constructor already turns timing on, before Boot.
        EXPECT_TRUE(engine::FrameStats::Current().timed);
        app.Boot();
        app.RunFrames(5);
        app.Restart();
        app.RunFrames(3);
        EXPECT_EQ(stats.str(), "");
        std::string problem;
        EXPECT_EQ(app.Finish(0, problem), 0);
        // rfind with position 0 matches only at the start of the text. The 8 is 5 frames before
        // the restart plus 3 after it.
        EXPECT_EQ(stats.str().rfind("frame stats: 8 frames, median ", 0), 0u) << stats.str();
        EXPECT_NE(stats.str().find(" ms, slowest "), std::string::npos);
    }
    // Measuring is the window's business again once the app is gone.
    EXPECT_FALSE(engine::FrameStats::Current().timed);

    // Without an interval nothing is measured or printed.
    zunk::App quiet(Config());
    EXPECT_FALSE(engine::FrameStats::Current().timed);
    quiet.Boot();
    quiet.RunFrames(2);
    EXPECT_EQ(engine::FrameStats::Current().stepMs, 0.0);
}

TEST_F(AppTest, ARelativeDataFolderIsResolvedOnce) {
    auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    zunk::AppConfig config = Config();
    config.dataDir = "save";
    // The folder must be resolved in this constructor: the working directory is dir_ only until
    // the next line, so resolving "save" in Boot would put it elsewhere.
    zunk::App app(config);
    std::filesystem::current_path(previous);
    app.Boot();
    app.Step();
    app.Quit();
    EXPECT_EQ(app.dataDir(), dir_ / "save");
    EXPECT_TRUE(std::filesystem::exists(dir_ / "save" / "prefs.sqlite"));
}

// A game that could save nothing would lose every change the player makes: it does not start.
TEST_F(AppTest, AnUnusableDataFolderRefusesToBoot) {
    struct Case {
        const char* name;
        std::filesystem::path dataDir;
        // Puts the obstacle in place; it runs before the App is made, so Boot meets it.
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a file where the folder should be", dir_ / "file",
         [&] { std::ofstream(dir_ / "file") << "not a folder"; }},
        {"a folder where the store should be", dir_ / "store is a folder",
         [&] { std::filesystem::create_directories(dir_ / "store is a folder" / "prefs.sqlite"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        zunk::AppConfig config = Config();
        config.dataDir = c.dataDir;
        zunk::App app(config);
        EXPECT_FALSE(app.Boot());
        EXPECT_FALSE(app.running());
        EXPECT_FALSE(engine::PlayerPrefs::IsOpen());
        EXPECT_NE(app.bootError().find(c.dataDir.string()), std::string::npos) << app.bootError();
        EXPECT_EQ(app.bootError().find('\n'), std::string::npos) << "one line";
        // Without a successful Boot, RunFrames does nothing, and the frame count stays at 0.
        app.RunFrames(2);
        EXPECT_EQ(engine::Time::frameCount(), 0);
    }
    // The refused Boot must not replace or truncate the file that stood in its way.
    EXPECT_EQ(ReadText(dir_ / "file"), "not a folder");
}

TEST_F(AppTest, ASecondGameOnTheSameDataFolderDoesNotStart) {
    zunk::App first(Config());
    ASSERT_TRUE(first.Boot()) << first.bootError();
    first.Step();
    engine::PlayerPrefs::SetInt("gametest.coins", 40);
    World::level = 3;

    zunk::App second(Config());
    EXPECT_FALSE(second.Boot());
    EXPECT_FALSE(second.running());
    EXPECT_NE(second.bootError().find("the data folder " + dir_.string() + " is in use"), std::string::npos)
        << second.bootError();
    // The refused copy touched nothing of the running one.
    EXPECT_TRUE(first.running());
    EXPECT_TRUE(engine::PlayerPrefs::IsOpen());
    EXPECT_EQ(World::level, 3);
    first.Step();
    // The first game's store still works after the refusal: its next frame leaves no write
    // pending.
    EXPECT_EQ(engine::PlayerPrefs::PendingWrites(), 0u);

    // A restart lets go of the folder and takes it again.
    EXPECT_TRUE(first.Restart()) << first.bootError();
    // Refused once more, which shows that the restarted game holds the folder again; only its Quit
    // lets the second one in.
    EXPECT_FALSE(second.Boot());
    first.Quit();
    EXPECT_TRUE(second.Boot()) << second.bootError();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("gametest.coins"), 40);
}

// Finish passes the run's own exit code through, except that a 0 becomes 1 when the prefs could
// not be saved; the problem text then names the store's file.
TEST_F(AppTest, FinishFailsARunWhoseSavesWereLost) {
    struct Case {
        const char* name;
        bool holdTheFile;  // another program keeps the store's write lock past the game's quit
        int runCode;
        int exitCode;
    };
    const Case cases[] = {
        {"saved, run passed", false, 0, 0},
        {"saved, run failed", false, 1, 1},
        {"lost, run passed", true, 0, 1},
        {"lost, run failed", true, 1, 1},
    };
    int coins = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetProcessState();
        zunk::App app(Config());
        ASSERT_TRUE(app.Boot()) << app.bootError();
        app.Step();
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(app.prefsFile().c_str(), &other), SQLITE_OK);
        if (c.holdTheFile) {
            // BEGIN IMMEDIATE takes SQLite's write lock at once, without waiting for a first
            // write, so the game's commit finds the file busy.
            ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        // A new number in every case, so there is always a change to save.
        engine::PlayerPrefs::SetInt("gametest.coins", ++coins);
        engine::PlayerPrefs::SetBusyWaitForTests(std::chrono::milliseconds(200));
        // Finish has to clear this when the save succeeds; otherwise an old message would pass for
        // a new failure.
        std::string problem = "stale";
        EXPECT_EQ(app.Finish(c.runCode, problem), c.exitCode);
        EXPECT_FALSE(app.running());
        // Closing the connection rolls its open transaction back and frees the lock, which the
        // next case needs to use the same file.
        sqlite3_close(other);
        if (c.holdTheFile) {
            EXPECT_NE(problem.find(app.prefsFile().string()), std::string::npos) << problem;
        } else {
            EXPECT_EQ(problem, "");
        }
    }
}

// As root the child drops to "nobody", so the folder's permissions bind.
TEST_F(AppTest, AReadOnlyDataFolderStartsWithItsValuesAndEndsWell) {
    namespace fs = std::filesystem;
    {
        zunk::App app(Config());
        ASSERT_TRUE(app.Boot());
        engine::PlayerPrefs::SetInt("gametest.coins", 40);
        app.Quit();
    }
    for (const bool withLockFile : {true, false}) {
        SCOPED_TRACE(withLockFile ? "with the lock file of an earlier run" : "without a lock file");
        // The round before left the folder read-only, and removing the lock file needs write
        // permission on the folder.
        fs::permissions(dir_, fs::perms::owner_all);
        if (!withLockFile) fs::remove(dir_ / "zunkdrive.lock");
        ResetProcessState();
        const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
        fs::permissions(dir_, readOnly);
        const bool asRoot = geteuid() == 0;
        // Runs in a child process because dropping root can't be undone, which would spoil the
        // later tests. The child returns the first failure as text; an empty string means success.
        std::string failure = RunInChild([&]() -> std::string {
            // The group goes first: once the user id is no longer root, setgid would be refused.
            if (asRoot && (setgid(65534) != 0 || setuid(65534) != 0)) return "cannot drop privileges";
            engine::LogCapture log;
            zunk::App app(Config());
            if (!app.Boot()) return "refused: " + app.bootError();
            app.Step();
            if (engine::PlayerPrefs::GetInt("gametest.coins") != 40) return "the saved coins are not there";
            if (log.Count("will not be saved") != 1) return "the player was not told once";
            engine::PlayerPrefs::SetInt("gametest.coins", 41);
            app.Step();
            std::string problem;
            // A run that was told at the start that it can't save still ends with 0, although its
            // change to 41 is dropped.
            if (app.Finish(0, problem) != 0) return "the run failed: " + problem;
            return "";
        });
        EXPECT_EQ(failure, "");
    }
    // Write permission comes back before the store is opened again here. It must still hold 40, as
    // the child's 41 never reached the file.
    fs::permissions(dir_, fs::perms::owner_all);
    ResetProcessState();
    engine::PlayerPrefs::Open(dir_ / "prefs.sqlite");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("gametest.coins"), 40);
}

// The demo gives up on a scene that never comes instead of running on.
TEST_F(AppTest, TheDemoRunFailsWhenAStepIsNotReached) {
    zunk::App app(Config());  // the test scenes have no main menu
    std::ostringstream out;
    int code = zunk::DemoRun(app, out).Run();
    EXPECT_EQ(code, 1);
    EXPECT_NE(
        out.str().find(
            "demo failed: the scene StartRouting was not reached within 30 s (still in gametest.Start)"),
        std::string::npos)
        << out.str();
    // The limit is counted in game time; the extra 0.1 s leaves room for about six frames past 30
    // s.
    EXPECT_LE(engine::Time::unscaledTimeAsDouble(), 30.1);
}

}  // namespace
}  // namespace gametest
