/*
 * Feeds short scripts to the scenario runner against a real game App and judges the exit code, the
 * printed report and the state left in the engine. Commands run in script order: a failed check is
 * counted and the run goes on, an action that cannot be carried out ends the run, and a malformed
 * script ends before its first command. The fixture keeps one App between calls of its helper, so
 * a second script continues the game of the first; a test that needs a new game drops the App
 * first. The last test compares values directly and needs no game.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "game/App.h"
#include "game/ScenarioRunner.h"
#include "game/scenes/GameScenes.h"
#include "platform/adsdk/AdSandbox.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Clock.h"
#include "platform/services/Random.h"

namespace gametest {
namespace {

// Copied out of the runner before it is destroyed, so a test can look at the counts after the run.
// The code starts at -1, which matches neither the 0 nor the 1 the tests expect.
struct Outcome {
    int code = -1;
    std::string out;
    int passed = 0;
    int failed = 0;
};

// The App outlives a single script, but the runner does not: line numbers and the passed and
// failed counts begin anew with each call of Run, while frame count, clock, axis input and
// preferences carry over.
class ScenarioRunnerTest : public GameTest {
protected:
    Outcome Run(const std::string& script) {
        // Built on first use, so a test can still alter config_ before its first Run. Later calls
        // reuse the App, even one whose game has quit, until the test resets app_.
        if (!app_) app_ = std::make_unique<zunk::App>(config_);
        std::ostringstream out;
        zunk::ScenarioRunner runner(*app_, out, "t.scn");
        // Left unset, the runner has no writer and a screenshot command ends the run with the
        // headless error, which one of the action cases relies on.
        if (screenshots_) runner.SetScreenshotWriter(screenshots_);
        std::istringstream in(script);
        Outcome outcome;
        outcome.code = runner.Run(in);
        outcome.out = out.str();
        outcome.passed = runner.passed();
        outcome.failed = runner.failed();
        return outcome;
    }

    // Changes made here reach the game when the next App is built; an App that already exists was
    // constructed from the earlier values.
    zunk::AppConfig config_ = Config();
    std::unique_ptr<zunk::App> app_;
    // Takes the file to write and returns nothing on success, or the message that the runner
    // reports as the reason for stopping.
    zunk::ScenarioRunner::ScreenshotWriter screenshots_;
};

// One row of the table below. The check is put on the line after the setup, and a failure text is
// embedded between the repeated check and the summary line.
struct CheckCase {
    const char* setup;  // commands before the check, each line counted
    const char* check;
    const char* failure;  // null: the check passes; else the found/expected part of the message
};

// One check per run after a line of setup; a failure is reported in exactly one line.
TEST_F(ScenarioRunnerTest, ChecksPassOrReportExpectedAndFound) {
    // Numbers match within a small tolerance: 0.10009 passes for 0.1 (off by 0.00009), 0.1002 does
    // not (off by 0.0002). Flags ignore case, texts do not. With "frames 0" no scene is loaded, so
    // the class-wide Gauge.created can be read but Gauge.count has no live object to come from. A
    // path with a leading slash starts at a root object, one without may start deeper, and no
    // level may be skipped, so Root/StartButton is not found. A missing object counts as inactive,
    // which is why "expect active Ghost false" passes.
    const CheckCase cases[] = {
        {"frames 1", "expect scene gametest.Start", nullptr},
        {"frames 1", "expect scene gametest.Menu", "expected gametest.Menu, found gametest.Start"},
        {"frames 0", "expect scene gametest.Start", "expected gametest.Start, found no scene"},

        {"frames 1", "expect pref gametest.none absent", nullptr},
        {"frames 1", "expect pref gametest.none 0", "expected 0, found absent"},
        {"pref int k 5", "expect pref k 5", nullptr},
        {"pref int k 5", "expect pref k 5.0", nullptr},
        {"pref int k 5", "expect pref k +5", nullptr},
        {"pref int k 5", "expect pref k 6", "expected 6, found 5"},
        {"pref int k 5", "expect pref k absent", "expected absent, found 5"},
        {"pref int k -2147483648", "expect pref k -2147483648", nullptr},
        {"pref float k 0.1", "expect pref k 0.10009", nullptr},
        {"pref float k 0.1", "expect pref k 0.1002", "expected 0.1002, found 0.1"},
        {"pref float k 2", "expect pref k 2", nullptr},
        {"pref text k \"two words\"", "expect pref k \"two words\"", nullptr},
        {"pref text k \"two words\"", "expect pref k two", "expected two, found \"two words\""},
        {"pref text k 007", "expect pref k 7", nullptr},
        {"pref text k \"\"", "expect pref k \"\"", nullptr},
        {"pref text k \"\"", "expect pref k absent", "expected absent, found \"\""},

        {"frames 1", "expect field Gauge.count 0", nullptr},
        {"frames 1", "expect field Gauge.count 1", "expected 1, found 0"},
        {"frames 1", "expect field Gauge.speed 1.50004", nullptr},
        {"frames 1", "expect field Gauge.speed 1.6", "expected 1.6, found 1.5"},
        {"frames 1", "expect field Gauge.label idle", nullptr},
        {"frames 1", "expect field Gauge.label Idle", "expected Idle, found idle"},
        {"frames 1", "expect field Gauge.flag FALSE", nullptr},
        {"frames 1", "expect field Gauge.flag true", "expected true, found false"},
        {"frames 1", "expect field Gauge.offset \"(1, 2, 3.00001)\"", nullptr},
        {"frames 1", "expect field Gauge.offset \"(1, 2, 4)\"",
         "expected \"(1, 2, 4)\", found \"(1, 2, 3)\""},
        {"frames 1", "expect field Gauge.created 1", nullptr},
        {"frames 0", "expect field Gauge.created 0", nullptr},
        {"frames 0", "expect field Gauge.count 0", "expected 0, found no live Gauge in the loaded scenes"},
        {"frames 1", "expect field World.level 1", nullptr},
        {"frames 1", "expect field World.weather rainy", "expected rainy, found sunny"},
        {"frames 1", "expect field Gauge.missing 1", "expected 1, found Gauge has no field missing"},
        {"frames 1", "expect field Nope.x 1", "expected 1, found no class named Nope"},

        {"frames 1", "expect active StartButton true", nullptr},
        {"frames 1", "expect active Root/Panel/StartButton true", nullptr},
        {"frames 1", "expect active Panel/StartButton true", nullptr},
        {"frames 1", "expect active /Root/Panel/StartButton true", nullptr},
        {"frames 1", "expect active /Panel/StartButton false", nullptr},
        {"frames 1", "expect active Root/StartButton false", nullptr},
        {"frames 1", "expect active Hidden false", nullptr},
        {"frames 1", "expect active Root/Panel/Hidden true", "expected true, found false"},
        {"frames 1", "expect active Ghost false", nullptr},
        {"frames 1", "expect active Ghost true", "expected true, found false (no object named Ghost)"},
        {"frames 1", "expect active Label false", "expected false, found true"},

        {"frames 1", "expect text Label \"Hello world\"", nullptr},
        {"frames 1", "expect text Label Hello", "expected Hello, found \"Hello world\""},
        {"frames 1", "expect text Meter x", "expected x, found the object Meter has no Text"},
        {"frames 1", "expect text Ghost x", "expected x, found no object named Ghost"},

        {"frames 1", "expect timescale 1", nullptr},
        {"frames 1", "expect timescale 1.00001", nullptr},
        {"frames 1", "expect timescale 0.5", "expected 0.5, found 1"},
        {"frames 1", "expect log \"PlayerPrefs: loaded 0 keys\"", nullptr},
    };
    // Numbers the data folders, giving each case its own. The key k is written as int, float and
    // text by different rows, and the "absent" and "loaded 0 keys" rows need a store that no
    // earlier row has written to.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.check);
        ResetProcessState();
        // Makes Run build a new App; otherwise the case would go on in the previous case's game,
        // with its frames already run and its old data folder.
        app_.reset();
        config_.dataDir = dir_ / ("case" + std::to_string(++n));
        Outcome o = Run(std::string(c.setup) + "\n" + c.check + "\n");
        if (!c.failure) {
            // Printing the report on a mismatch shows which line the runner objected to, since the
            // code alone says only that something failed.
            EXPECT_EQ(o.code, 0) << o.out;
            EXPECT_EQ(o.out, "scenario: 1 passed, 0 failed\n");
        } else {
            EXPECT_EQ(o.code, 1);
            // Compares the whole output, so an extra line is a failure too. The setup takes
            // exactly one line, which puts the check at t.scn:2.
            EXPECT_EQ(o.out, std::string("t.scn:2: failed: ") + c.check + ": " + c.failure +
                                 "\nscenario: 0 passed, 1 failed\n");
        }
    }
}

TEST_F(ScenarioRunnerTest, FailedChecksAreCountedAndTheRunGoesOn) {
    Outcome o =
        Run("frames 1\n"
            "expect scene gametest.Start\n"
            "expect field Gauge.count 3   # wrong\n"
            "call Gauge.Add 3\n"
            "expect field Gauge.count 3\n"
            "expect timescale 2\n");
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.passed, 2);
    EXPECT_EQ(o.failed, 2);
    EXPECT_EQ(o.out,
              "t.scn:3: failed: expect field Gauge.count 3: expected 3, found 0\n"
              "t.scn:6: failed: expect timescale 2: expected 2, found 1\n"
              "scenario: 2 passed, 2 failed\n");
}

TEST_F(ScenarioRunnerTest, AMalformedScriptRunsNothing) {
    Outcome o =
        Run("pref int early 1\n"
            "# fine so far\n"
            "jump 3\n");
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.out, "t.scn:3: error: unknown command \"jump\"\n");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("early"));
}

// The count comes from 1 for Bump, 5, and 2 from the quoted argument with a leading space: 8.
// Gauge calls need a live object, hence the frame first; World.SetLevel changes a class-wide
// field.
TEST_F(ScenarioRunnerTest, CallsReachComponentsAndClassWideOperations) {
    Outcome o =
        Run("frames 1\n"
            "call Gauge.Bump\n"
            "call Gauge.Add 5\n"
            "call Gauge.Add \" 2\"\n"
            "call Gauge.SetLabel \"fast car\"\n"
            "call World.SetLevel 4\n"
            "expect field Gauge.count 8\n"
            "expect field Gauge.label \"fast car\"\n"
            "expect field World.level 4\n");
    EXPECT_EQ(o.code, 0) << o.out;
    EXPECT_EQ(o.passed, 3);
}

// The problem is the text expected after the repeated action; the rest of the error line and the
// summary are the same for all rows.
struct ActionErrorCase {
    const char* setup;
    const char* action;
    const char* problem;
};

// An action that cannot be carried out stops the run: what follows would test nothing.
TEST_F(ScenarioRunnerTest, ActionsThatCannotBeCarriedOutStopTheRun) {
    // Unlike "expect active", a click tells a missing object from an inactive one. An empty path
    // segment, as in Root//StartButton, does not stand for the skipped Panel. A class-wide lookup
    // failure, a missing method, a surplus or lacking argument and an argument that cannot be
    // converted have separate messages, so a script's author can tell them apart.
    const ActionErrorCase cases[] = {
        {"frames 1", "call Gauge.Nope", "Gauge has no method Nope that can be called by name"},
        {"frames 1", "call Nope.Bump", "no class named Nope"},
        {"frames 1", "call Gauge.Add", "Gauge.Add needs an argument"},
        {"frames 1", "call Gauge.Bump 3", "Gauge.Bump takes no argument"},
        {"frames 1", "call Gauge.Add many", "Gauge.Add failed (see the log)"},
        {"frames 0", "call Gauge.Bump", "no live Gauge in the loaded scenes to call Bump on"},
        {"frames 1", "click Ghost", "no object named Ghost"},
        {"frames 1", "click Hidden", "the object Hidden is not active"},
        {"frames 1", "click Root/Panel/Hidden", "the object Root/Panel/Hidden is not active"},
        {"frames 1", "click Label", "the object Label has no Button"},
        {"frames 1", "click Locked",
         "the click on Locked was refused (not interactable, or covered by another element)"},
        {"frames 1", "click Canvas/Covered",
         "the click on Canvas/Covered was refused (not interactable, or covered by another element)"},
        {"frames 1", "click Panel/Hidden", "the object Panel/Hidden is not active"},
        {"frames 1", "click /Panel/StartButton", "no object named /Panel/StartButton"},
        {"frames 1", "click Root//StartButton", "no object named Root//StartButton"},
        {"frames 1", "ads nobody ready", "unknown ad network nobody"},
        {"frames 1", "screenshot shot.png",
         "screenshot needs a window, and this run is headless (run with a display and without --headless)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        ResetProcessState();
        app_.reset();
        Outcome o = Run(std::string(c.setup) + "\n" + c.action + "\nexpect timescale 1\n");
        EXPECT_EQ(o.code, 1);
        EXPECT_EQ(o.out, std::string("t.scn:2: error: ") + c.action + ": " + c.problem +
                             "\nscenario: 0 passed, 0 failed\n");
    }
}

// Three spellings of the path lead to the same button, so its counter reaches 3. OnTop has a
// counter of its own, which shows that the click went to the named object.
TEST_F(ScenarioRunnerTest, ClicksPressTheButtonOfAnActiveObject) {
    Outcome o =
        Run("frames 1\n"
            "click StartButton\n"
            "click Root/Panel/StartButton\n"
            "click Panel/StartButton\n"
            "click OnTop\n"
            "expect pref gametest.clicks 3\n"
            "expect pref gametest.onTop 1\n");
    EXPECT_EQ(o.code, 0) << o.out;
}

// The writer accepts menu.png and refuses full/disk.png. Since never.png does not appear among the
// written names, the refusal ended the run.
TEST_F(ScenarioRunnerTest, ScreenshotsGoToTheWindowsWriterAndItsRefusalStopsTheRun) {
    std::vector<std::string> written;
    screenshots_ = [&](const std::filesystem::path& file) -> std::optional<std::string> {
        if (file == "full/disk.png") return "cannot write the picture full/disk.png: no space";
        written.push_back(file.string());
        return std::nullopt;
    };
    // Built here and not by Run, because the frame observer has to be in place before the script's
    // first frame.
    app_ = std::make_unique<zunk::App>(config_);
    int drawnFrames = 0;
    app_->SetFrameObserver([&] { ++drawnFrames; });
    Outcome o =
        Run("frames 3\n"
            "screenshot menu.png\n"
            "screenshot full/disk.png\n"
            "screenshot never.png\n");
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(written, std::vector<std::string>{"menu.png"});
    // The leading space stands after the time stamp that precedes a reported action, so the test
    // does not depend on the time itself.
    EXPECT_NE(o.out.find(" screenshot menu.png\n"), std::string::npos) << o.out;
    EXPECT_NE(
        o.out.find(
            "t.scn:3: error: screenshot full/disk.png: cannot write the picture full/disk.png: no space"),
        std::string::npos)
        << o.out;
    // The three frames come from "frames 3"; taking a screenshot runs no frame of its own.
    EXPECT_EQ(drawnFrames, 3) << "every frame the script runs is offered to the window";
}

// The key is queued, so the count is still 0 right after the command and becomes 1 with the next
// frame. Three more frames leave it at 1: one command is one press, not a key held down.
TEST_F(ScenarioRunnerTest, KeysGoDownInTheNextFrame) {
    Outcome o =
        Run("frames 1\n"
            "key F\n"
            "expect field Gauge.keyPresses 0\n"
            "frames 1\n"
            "expect field Gauge.keyPresses 1\n"
            "frames 3\n"
            "expect field Gauge.keyPresses 1\n");
    EXPECT_EQ(o.code, 0) << o.out;
    EXPECT_EQ(o.passed, 3);
}

// At 60 frames a second, "wait 1" is 60 frames. The second script continues the same game: 60 + 30
// + 15 for the quarter second makes 105. A call runs no frame.
TEST_F(ScenarioRunnerTest, WaitRunsWholeFramesOfUnscaledTime) {
    Outcome o =
        Run("wait 1\n"
            "call World.SetLevel 2\n");
    EXPECT_EQ(o.code, 0) << o.out;
    EXPECT_EQ(engine::Time::frameCount(), 60);
    ASSERT_EQ(Run("frames 30\nwait 0.25\n").code, 0);
    EXPECT_EQ(engine::Time::frameCount(), 105);
}

TEST_F(ScenarioRunnerTest, ExpectLogMovesPastTheLineItMatched) {
    Outcome o =
        Run("call World.Say \"alpha one\"\n"
            "call World.Say \"beta two\"\n"
            "expect log beta\n"
            "expect log alpha\n"
            "call World.Say \"alpha three\"\n"
            "expect log alpha\n"
            "expect log three\n");
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.passed, 2);
    EXPECT_EQ(
        o.out,
        "t.scn:4: failed: expect log alpha: expected a log line containing alpha, found none among the 0 "
        "lines logged since the previous expect log\n"
        "t.scn:7: failed: expect log three: expected a log line containing three, found none among the 0 "
        "lines logged since the previous expect log\n"
        "scenario: 2 passed, 2 failed\n");
}

// A long script (a soak) must not hold its whole log: a matched line and those before it are let
// go, and once no `expect log` is left nothing is held at all.
TEST_F(ScenarioRunnerTest, TheLogIsHeldOnlyForTheChecksStillToCome) {
    // Run cannot be used here: it destroys its runner, and the number of kept lines must be asked
    // of the runner after the script has ended.
    app_ = std::make_unique<zunk::App>(config_);
    std::ostringstream out;
    zunk::ScenarioRunner runner(*app_, out, "t.scn");
    std::istringstream in(
        "call World.Say \"alpha one\"\n"
        "call World.Say \"beta two\"\n"
        "call World.Say \"gamma three\"\n"
        "expect log beta\n"
        "expect log gamma\n"
        "call World.Say \"delta four\"\n"
        "call World.Say \"delta five\"\n");
    ASSERT_EQ(runner.Run(in), 0) << out.str();
    EXPECT_EQ(runner.passed(), 2);
    // Both delta lines were logged after the last "expect log", so a runner that kept everything
    // since its last match would hold 2 here.
    EXPECT_EQ(runner.keptLogLines(), 0u);

    // Lines after the last match stay for the check still to come.
    std::ostringstream out2;
    // A new runner on the same App. "alpha one" is released by its match, leaving "beta two" and
    // "gamma three" as the 2 lines the failing check reports; "delta four" is not held, as no log
    // check follows it.
    zunk::ScenarioRunner waiting(*app_, out2, "t.scn");
    std::istringstream in2(
        "call World.Say \"alpha one\"\n"
        "expect log alpha\n"
        "call World.Say \"beta two\"\n"
        "call World.Say \"gamma three\"\n"
        "expect log nothing-like-it\n"
        "call World.Say \"delta four\"\n");
    EXPECT_EQ(waiting.Run(in2), 1);
    EXPECT_NE(out2.str().find("found none among the 2 lines logged since the previous expect log"),
              std::string::npos)
        << out2.str();
    EXPECT_EQ(waiting.keptLogLines(), 0u);
}

// The set clock runs on with game time: 09:05:00 plus 2 seconds waited plus 1.5 hours is 10:35:02.
// The second script moves it back 15 minutes to 10:20:02, so an offset may be negative and applies
// to the current reading.
TEST_F(ScenarioRunnerTest, ClockIsSetAndAdvanced) {
    Outcome o =
        Run("clock \"2026-03-07 09:05:00\"\n"
            "wait 2\n"
            "clock +1.5h\n");
    ASSERT_EQ(o.code, 0) << o.out;
    EXPECT_EQ(engine::Clock::Now(), engine::DateTime::FromCivil(2026, 3, 7, 10, 35, 2));
    ASSERT_EQ(Run("clock -0.25h\n").code, 0);
    EXPECT_EQ(engine::Clock::Now(), engine::DateTime::FromCivil(2026, 3, 7, 10, 20, 2));
}

// The override lasts beyond the script that set it, until "off". The frames are needed because
// scripted input takes effect in the frame that follows.
TEST_F(ScenarioRunnerTest, AxisHoldsScriptedDrivingInputUntilSwitchedOff) {
    ASSERT_EQ(Run("axis Vertical 0.5\naxis Horizontal -1\nframes 2\n").code, 0);
    EXPECT_FLOAT_EQ(engine::Input::GetAxisRaw("Vertical"), 0.5f);
    EXPECT_FLOAT_EQ(engine::Input::GetAxisRaw("Horizontal"), -1.0f);
    ASSERT_EQ(Run("axis Vertical off\nframes 2\n").code, 0);
    EXPECT_FLOAT_EQ(engine::Input::GetAxisRaw("Vertical"), 0.0f);
}

// Network names ignore case, and the later command wins: vungle is emptied, then made ready as
// VUNGLE. Chartboost is not mentioned in the script and keeps its filled default.
TEST_F(ScenarioRunnerTest, AdsScriptTheSandbox) {
    ASSERT_EQ(Run("ads AdMob empty\nads vungle empty\nads VUNGLE ready\nads unityad delay 2.5\n"
                  "ads vungle video skipped\n")
                  .code,
              0);
    using engine::adsdk::AdSandbox;
    EXPECT_FALSE(AdSandbox::Fills("admob"));
    EXPECT_TRUE(AdSandbox::Fills("vungle"));
    EXPECT_TRUE(AdSandbox::Fills("chartboost"));
    EXPECT_DOUBLE_EQ(AdSandbox::LoadDelay("unityad"), 2.5);
    EXPECT_EQ(AdSandbox::VideoOutcome("vungle"), engine::adsdk::ShowResult::Skipped);
}

// Class-wide state and time start over; the preferences come back from the file; the device's
// clock and the ad servers' sandbox stay as scripted.
TEST_F(ScenarioRunnerTest, RestartReturnsClassStateAndKeepsPrefs) {
    Outcome o =
        Run("frames 1\n"
            "call World.SetLevel 9\n"
            "call Gauge.Add 4\n"
            "pref int gametest.kept 3\n"
            "clock \"2030-01-01 00:00:00\"\n"
            "ads chartboost empty\n"
            "wait 1\n"
            "expect field Gauge.created 1\n"
            "key F   # still queued when the game restarts\n"
            "restart\n"
            "expect field World.level 1\n"
            "expect field Gauge.created 0\n"
            "expect pref gametest.kept 3\n"
            "expect pref gametest.lastCount 4   # written by OnDestroy as the game quit\n"
            "expect log \"PlayerPrefs: loaded 2 keys\"\n"
            "frames 2\n"
            "expect field Gauge.created 1\n"
            "expect field Gauge.keyPresses 0\n"
            "expect scene gametest.Start\n");
    EXPECT_EQ(o.code, 0) << o.out;
    // One for each expect in the script. The reload reports 2 keys: gametest.kept from the script
    // and gametest.lastCount, written while the old game shut down, so the preferences are saved
    // after that point.
    EXPECT_EQ(o.passed, 9);
    // 1 frame and the 60 of "wait 1" make 61 frames, or 1.02 seconds. The stamp is the time before
    // the restart; the frame count checked below holds just the 2 frames run since.
    EXPECT_EQ(o.out,
              "[1.02s] restart\n"
              "scenario: 9 passed, 0 failed\n");
    EXPECT_EQ(engine::Time::frameCount(), 2);
    EXPECT_EQ(engine::Clock::Now(), engine::DateTime::FromCivil(2030, 1, 1, 0, 0, 1));
    EXPECT_FALSE(engine::adsdk::AdSandbox::Fills("chartboost"));

    // The kept values are on disk, not only in memory.
    app_->Quit();
    // Drops what is in memory, so that the value read below has to come from the file opened next.
    engine::PlayerPrefs::ResetForTests();
    engine::PlayerPrefs::Open(dir_ / "prefs.sqlite");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("gametest.kept"), 3);
}

TEST_F(ScenarioRunnerTest, RestartReseedsTheRandomSource) {
    engine::Random::Seed(config_.seed);
    int first = engine::Random::Range(0, 1000000);
    ASSERT_EQ(Run("frames 1\n").code, 0);
    // Moves the generator off its starting point. Without this draw, a restart that left the
    // generator alone could pass unnoticed.
    engine::Random::Range(0, 1000000);
    ASSERT_EQ(Run("restart\n").code, 0);
    EXPECT_EQ(engine::Random::Range(0, 1000000), first);
}

TEST_F(ScenarioRunnerTest, SeedReseedsNowAndAtEveryRestartAsTheLaunchSeedWould) {
    engine::Random::Seed(1234);
    const int first = engine::Random::Range(0, 1000000);
    const int second = engine::Random::Range(0, 1000000);
    // With equal seeds, a restart that went back to the launch seed would give the same numbers
    // and the last check would prove nothing.
    ASSERT_NE(config_.seed, 1234u);
    ASSERT_EQ(Run("seed 1234\n").code, 0);
    EXPECT_EQ(engine::Random::Range(0, 1000000), first);
    EXPECT_EQ(engine::Random::Range(0, 1000000), second);
    ASSERT_EQ(Run("seed 1234\nframes 2\nrestart\n").code, 0);
    EXPECT_EQ(engine::Random::Range(0, 1000000), first) << "the restart boots with the script's seed";
}

// The quit takes effect in the next frame, the second, at 2/60 = 0.03 seconds. The scene can no
// longer be checked, but preferences still can, which gives the first of the 2 passes; the other
// is the scene after the restart. The last stamp is 0.02 again because time starts over.
TEST_F(ScenarioRunnerTest, AfterTheGameQuitsChecksFailUntilARestart) {
    Outcome o =
        Run("frames 1\n"
            "call World.QuitGame\n"
            "frames 5\n"
            "expect scene gametest.Start\n"
            "expect pref gametest.lastCount 0\n"
            "restart\n"
            "frames 1\n"
            "expect scene gametest.Start\n");
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.passed, 2);
    EXPECT_EQ(o.failed, 1);
    EXPECT_NE(
        o.out.find("t.scn:4: failed: expect scene gametest.Start: expected gametest.Start, found the game "
                   "has quit\n"),
        std::string::npos)
        << o.out;
    EXPECT_EQ(sceneLog_.str(),
              "[0.02s] scene (none) -> gametest.Start\n"
              "[0.03s] the game quit\n"
              "[0.02s] scene (none) -> gametest.Start\n");
}

// A quit the script expects is a pass; the same check on a game still running fails.
TEST_F(ScenarioRunnerTest, ExpectQuitPassesOnlyOnceTheGameHasQuit) {
    Outcome o =
        Run("frames 1\n"
            "expect quit\n"
            "call World.QuitGame\n"
            "expect quit\n"
            "frames 1\n"
            "expect quit\n");
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.passed, 1);
    EXPECT_EQ(o.failed, 2);
    EXPECT_NE(o.out.find(
                  "t.scn:2: failed: expect quit: expected the game has quit, found the game still running\n"),
              std::string::npos)
        << o.out;
    EXPECT_NE(o.out.find("t.scn:4: failed: expect quit"), std::string::npos) << o.out;

    // The kept App has already quit, so a new one is needed to show a quit that happens within the
    // script.
    app_.reset();
    EXPECT_EQ(Run("call World.QuitGame\nframes 1\nexpect quit\n").code, 0);
}

TEST_F(ScenarioRunnerTest, ActionsOnAGameThatQuitStopTheRun) {
    Outcome o =
        Run("call World.QuitGame\n"
            "frames 1\n"
            "click StartButton\n"
            "expect timescale 1\n");
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.out, "t.scn:3: error: click StartButton: the game has quit\nscenario: 0 passed, 0 failed\n");
}

TEST_F(ScenarioRunnerTest, LoadGoesThroughTheLoadingScene) {
    // The loading scene belongs to the game's own scenes, so these are registered beside the test
    // scenes. Set before Run, which builds the App from config_.
    config_.registerScenes = [] {
        zunk::RegisterGameScenes();
        RegisterTestScenes();
    };
    // One frame after "load" the loading scene is current, not the target; the 10 seconds give it
    // time to hand over to gametest.Menu.
    Outcome o =
        Run("frames 1\n"
            "load gametest.Menu\n"
            "frames 1\n"
            "expect scene ZUNKInGameLoadingAnimated\n"
            "wait 10\n"
            "expect scene gametest.Menu\n"
            "expect text Title Menu\n");
    EXPECT_EQ(o.code, 0) << o.out;
    EXPECT_NE(sceneLog_.str().find("scene ZUNKInGameLoadingAnimated -> gametest.Menu\n"), std::string::npos)
        << sceneLog_.str();
}

TEST(ScenarioRunnerValuesTest, NumbersTuplesFlagsAndTexts) {
    struct Case {
        const char* expected;
        const char* found;
        bool match;
    };
    // The two 16-digit integers differ by 1 but become the same double, so they must be compared
    // exactly and not as floating point. Tuples need the same prefix and the same number of parts.
    // "nan" matches itself although a NaN is never equal to itself as a number, and "true" is not
    // the number 1.
    const Case cases[] = {
        {"5", "5", true},
        {"5", "5.0", true},
        {"5.00009", "5", true},
        {"5.0002", "5", false},
        {"-0", "0", true},
        {"1e3", "1000", true},
        {"9007199254740993", "9007199254740992", false},
        {"(1, 2)", "(1.00001, 2)", true},
        {"(1, 2)", "(1, 2, 0)", false},
        {"RGBA(1, 0, 0, 1)", "RGBA(1, 0, 0, 1)", true},
        {"RGBA(1, 0, 0, 1)", "(1, 0, 0, 1)", false},
        {"TRUE", "true", true},
        {"true", "1", false},
        {"abc", "abc", true},
        {"abc", "ABC", false},
        {"", "", true},
        {"nan", "nan", true},
        {"5", "five", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.expected) + " vs " + c.found);
        EXPECT_EQ(zunk::ScenarioRunner::ValuesMatch(c.expected, c.found), c.match);
    }
}

}  // namespace
}  // namespace gametest
