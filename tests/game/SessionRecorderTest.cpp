/*
 * Checks that a played session is written as a scenario script which, played again, reaches the
 * same state. The usual path runs a script through a ScenarioRunner with a recorder attached,
 * takes the recorded text and feeds it to a second runner on a fresh App. The order matters: the
 * frame observer is set, the App boots, Start writes the head, frames are reported through
 * OnFrame, and Finish writes the end checks. Some tests drive the App directly in that same order
 * to reach window closing, failing streams and half-written files.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "game/App.h"
#include "game/ScenarioRunner.h"
#include "game/SessionRecorder.h"
#include "platform/adsdk/AdSandbox.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Application.h"
#include "platform/services/Clock.h"
#include "platform/services/Input.h"
#include "platform/services/Log.h"
#include "platform/services/Screen.h"

namespace gametest {
namespace {

// The code stays -1 until a run has returned; after that 0 means the checks held and 1 that one
// failed.
struct Replay {
    int code = -1;
    std::string out;
    int passed = 0;
};

class SessionRecorderTest : public GameTest {
protected:
    // `script` run on the test scenes and recorded; the recording's text.
    std::string Record(const std::string& script, const std::function<void()>& beforeStart = {}) {
        zunk::App app(config_);
        std::ostringstream recording, out;
        zunk::SessionRecorder recorder(recording);
        zunk::ScenarioRunner runner(app, out, "rec.scn");
        // The recorder is fed from two sides: the runner knows the script lines it carries out,
        // while the frame observer tells the recorder when a frame has consumed the input.
        runner.SetRecorder(&recorder);
        app.SetFrameObserver([&] { recorder.OnFrame(); });
        EXPECT_TRUE(app.Boot()) << app.bootError();
        // Runs after Boot and before Start, so whatever it sets up belongs to the starting state
        // that the head must restore.
        if (beforeStart) beforeStart();
        recorder.Start(config_.seed);
        std::istringstream in(script);
        // The exit code and output are kept in the fixture because the return value is the
        // recording; callers check them to know that the recorded run itself went well.
        recordCode_ = runner.Run(in);
        recordOut_ = out.str();
        // Whether the game still runs decides the ending: a stopped game gets "expect quit" in
        // place of the scene check.
        recorder.Finish(app.running());
        return recording.str();
    }

    // The recording played on a fresh data folder in a fresh process.
    Replay Play(const std::string& recording, const std::string& folder = "replay") {
        ResetProcessState();
        zunk::AppConfig config = Config();
        // A test that plays twice must name another folder the second time, or the preferences
        // saved by the first replay would be found by the second.
        config.dataDir = dir_ / folder;
        config.seed = 999;  // the recording's own seed must win
        zunk::App app(config);
        std::ostringstream out;
        zunk::ScenarioRunner runner(app, out, "replay.scn");
        std::istringstream in(recording);
        Replay replay;
        replay.code = runner.Run(in);
        replay.out = out.str();
        replay.passed = runner.passed();
        return replay;
    }

    // The lines between the head and the end checks.
    static std::string Body(const std::string& recording) {
        const std::string from = "# The session.\n", to = "# The state the session reached.\n";
        const auto start = recording.find(from), end = recording.find(to);
        // If a marker is missing, the whole recording comes back behind a note, so the comparison
        // fails and shows what was written.
        if (start == std::string::npos || end == std::string::npos) return "(no body in)\n" + recording;
        // The cut starts after the first marker, whose 15 characters are taken off the length too.
        // With the markers at 100 and 140 it takes 25 characters from 115.
        return recording.substr(start + from.size(), end - start - from.size());
    }

    zunk::AppConfig config_ = Config();
    int recordCode_ = -1;
    std::string recordOut_;
};

// What each frame consumed is written before that frame, with the frames between.
TEST_F(SessionRecorderTest, InputIsWrittenAtTheFrameThatSawIt) {
    struct Case {
        const char* name;
        const char* script;
        const char* body;
    };
    // The expected bodies show how frames are counted. "key F" plays no frame itself: the three
    // frames after it are split into one with the key down and two after its release. Neighbouring
    // frame counts merge once a check between them is dropped, so 1 and 1 become "frames 2", and
    // half a second at 60 frames a second becomes 30. Keys pressed before the same frame need not
    // keep their order: A then Space is written as Space then A.
    const Case cases[] = {
        {"a key held for frames", "frames 2\nkey down UpArrow\nframes 3\nkey up UpArrow\nframes 1\n",
         "frames 2\nkey down UpArrow\nframes 3\nkey up UpArrow\nframes 1\n"},
        {"a press of one frame", "frames 1\nkey F\nframes 3\n",
         "frames 1\nkey down F\nframes 1\nkey up F\nframes 2\n"},
        {"two keys in one frame", "key down A\nkey down Space\nframes 2\nkey up A\nframes 1\n",
         "key down Space\nkey down A\nframes 2\nkey up A\nframes 1\n"},
        {"an axis held, changed and let go",
         "axis Vertical 0.5\nframes 2\naxis Vertical -0.25\nframes 1\naxis Vertical off\nframes 1\n",
         "axis Vertical 0.5\nframes 2\naxis Vertical -0.25\nframes 1\naxis Vertical off\nframes 1\n"},
        {"moves between frames end where the last one does",
         "frames 1\npointer down 10 20\npointer move 11 20\npointer move 12.5 21\npointer up 12.5 21\nframes "
         "1\n",
         "frames 1\npointer down 10 20\npointer move 12.5 21\npointer up 12.5 21\nframes 1\n"},
        {"lines that change the game are kept as written",
         "frames 1\npref int gametest.k 5\nclick StartButton\nclock +1h\nframes 2\nrestart\nframes 1\n",
         "frames 1\npref int gametest.k 5\nclick StartButton\nclock +1h\nframes 2\nrestart\nframes 1\n"},
        {"a key held through a restart is let go by it", "key down W\nframes 1\nrestart\nframes 1\n",
         "key down W\nframes 1\nrestart\nframes 1\n"},
        {"waits become frames", "wait 0.5\n", "frames 30\n"},
        {"checks and screenshots are not repeated", "frames 1\nexpect scene gametest.Start\nframes 1\n",
         "frames 2\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts a new App, so keys, preferences and clock changes from the case before
        // must be cleared first.
        ResetProcessState();
        const std::string recording = Record(c.script);
        EXPECT_EQ(recordCode_, 0) << recordOut_;
        EXPECT_EQ(Body(recording), c.body) << recording;
    }
}

TEST_F(SessionRecorderTest, TheReplayOfARecordingPassesItsOwnChecks) {
    const std::string recording = Record(
        "frames 1\n"
        "pref int TotalCoins 250\n"
        "pointer down 640 360\n"
        "pointer up 640 360\n"  // presses OnTop
        "click StartButton\n"
        "key down F\n"
        "frames 3\n"
        "key up F\n"
        "frames 2\n");
    ASSERT_EQ(recordCode_, 0) << recordOut_;
    EXPECT_NE(recording.find("expect scene gametest.Start\n"), std::string::npos) << recording;
    EXPECT_NE(recording.find("expect pref TotalCoins 250\n"), std::string::npos) << recording;
    // A preference that was never set is recorded as absent, so a replay that creates it fails.
    EXPECT_NE(recording.find("expect pref TotalDiamonds absent\n"), std::string::npos) << recording;
    EXPECT_NE(recording.find("expect pref gametest.onTop 1\n"), std::string::npos) << recording;
    EXPECT_NE(recording.find("expect pref gametest.clicks 1\n"), std::string::npos) << recording;

    Replay replay = Play(recording);
    EXPECT_EQ(replay.code, 0) << replay.out << recording;
    // The leading space keeps a count such as "10 failed" from matching.
    EXPECT_NE(replay.out.find(" 0 failed"), std::string::npos) << replay.out;

    // A replay that plays otherwise is caught by the checks.
    std::string changed = recording;
    // 18 is the length of "pointer up 640 360". The press still lands on the button but the
    // release is now away from it, so no click happens and gametest.onTop is never stored.
    changed.replace(changed.find("pointer up 640 360"), 18, "pointer up 10 10");
    Replay other = Play(changed, "other");
    EXPECT_EQ(other.code, 1);
    EXPECT_NE(other.out.find("failed: expect pref gametest.onTop 1: expected 1, found absent"),
              std::string::npos)
        << other.out;
}

// The head puts a fresh folder where the recorded one was at the start.
TEST_F(SessionRecorderTest, TheHeadStartsAFreshFolderWhereTheSessionStarted) {
    const auto when = engine::DateTime::FromCivil(2026, 3, 7, 9, 0, 0);
    std::vector<engine::PlayerPrefs::KeyValue> started;
    // No frame is played, so the replay ends where it starts.
    const std::string recording = Record("", [&] {
        engine::PlayerPrefs::SetInt("SelectedCharacter", 2);
        // The values are chosen to be easy to lose in text: the lowest 32-bit int, a float with no
        // exact binary form, a zero with a sign, quotes with a backslash and a #, a key with
        // blanks, an empty text and a line break.
        engine::PlayerPrefs::SetInt("gametest.min", -2147483648);
        engine::PlayerPrefs::SetFloat("gametest.tenth", 0.1f);
        engine::PlayerPrefs::SetFloat("gametest.negativeZero", -0.0f);
        engine::PlayerPrefs::SetString("LastSavedTime", "03/07/2026 08:00:00");
        engine::PlayerPrefs::SetString("gametest.quotes", R"(say "hi" \ #1)");
        engine::PlayerPrefs::SetString("a key with blanks", "");
        engine::PlayerPrefs::SetString("gametest.twoLines", "one\ntwo");
        engine::Clock::Set(when);
        engine::Screen::SetSize(640, 360);
        engine::adsdk::AdSandbox::SetFill("admob", false);
        // Taken as the last step before Start, so it is the state the head has to bring back.
        started = engine::PlayerPrefs::AllValues();
    });
    EXPECT_NE(recording.find("\nclock \"03/07/2026 09:00:00\"\n"), std::string::npos) << recording;
    EXPECT_NE(recording.find("\nseed " + std::to_string(config_.seed) + "\n"), std::string::npos)
        << recording;
    EXPECT_NE(recording.find("\nscreen 640 360\n"), std::string::npos) << recording;
    EXPECT_NE(recording.find("\nads admob empty\n"), std::string::npos) << recording;
    EXPECT_NE(recording.find("\npref text \"a key with blanks\" \"\"\n"), std::string::npos) << recording;
    // Quotes and backslashes are escaped inside a quoted word, and the # there must be kept as
    // text.
    EXPECT_NE(recording.find("\npref text gametest.quotes \"say \\\"hi\\\" \\\\ #1\"\n"), std::string::npos)
        << recording;
    EXPECT_NE(recording.find("\npref float gametest.negativeZero -0\n"), std::string::npos) << recording;
    EXPECT_NE(recording.find("# a stored text a script line cannot hold is left out: gametest.twoLines\n"),
              std::string::npos)
        << recording;

    Replay replay = Play(recording);
    EXPECT_EQ(replay.code, 0) << replay.out << recording;
    // Everything but the text a line cannot hold is back, bit for bit.
    auto values = engine::PlayerPrefs::AllValues();
    // The replay cannot have this key. Dropping it from both lists lets the rest be compared pair
    // by pair.
    std::erase_if(values, [](const auto& v) { return v.key == "gametest.twoLines"; });
    auto expected = started;
    std::erase_if(expected, [](const auto& v) { return v.key == "gametest.twoLines"; });
    // Must stop the test on a mismatch, because the loop indexes both lists with the same counter.
    ASSERT_EQ(values.size(), expected.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(expected[i].key);
        EXPECT_EQ(values[i].key, expected[i].key);
        EXPECT_EQ(values[i].value.index(), expected[i].value.index());
        if (const float* f = std::get_if<float>(&expected[i].value)) {
            // -0.0f equals 0.0f, so the comparison of values below would not notice a lost sign.
            EXPECT_EQ(std::signbit(*f), std::signbit(std::get<float>(values[i].value)));
        }
        EXPECT_EQ(values[i].value, expected[i].value);
    }
    EXPECT_EQ(engine::Screen::width(), 640);
    EXPECT_EQ(engine::Clock::Now(), when);
    EXPECT_FALSE(engine::adsdk::AdSandbox::Fills("admob"));
}

TEST_F(SessionRecorderTest, AQuitEndsTheRecordingWithExpectQuit) {
    // The game's own quit is played again by the same input.
    std::string own = Record("frames 1\ncall World.QuitGame\nframes 2\n");
    // The script asks for two frames after the quit, but the game stops at the end of the first,
    // so one is recorded.
    EXPECT_NE(own.find("call World.QuitGame\nframes 1\n# The state the session reached.\nexpect quit\n"),
              std::string::npos)
        << own;
    EXPECT_EQ(own.find("expect scene"), std::string::npos) << own;
    EXPECT_EQ(Play(own).code, 0);

    // A window closed between frames: the game quits after the next one.
    ResetProcessState();
    zunk::App app(config_);
    std::ostringstream recording;
    zunk::SessionRecorder recorder(recording);
    app.SetFrameObserver([&] { recorder.OnFrame(); });
    ASSERT_TRUE(app.Boot());
    recorder.Start(config_.seed);
    app.RunFrames(3);
    // The close is reported before the step, so the quit line lands between the three frames
    // played and the one that ends the game.
    recorder.WindowClosed();
    engine::Application::Quit();
    app.Step();
    EXPECT_FALSE(app.running());
    recorder.Finish(app.running());
    EXPECT_EQ(Body(recording.str()), "frames 3\nquit\nframes 1\n");
    EXPECT_EQ(Play(recording.str()).code, 0);
}

TEST_F(SessionRecorderTest, AWindowClosedAfterAFrameQuitsBeforeThatFrameEnds) {
    zunk::App app(config_);
    std::ostringstream recording;
    zunk::SessionRecorder recorder(recording);
    int frames = 0;
    app.SetFrameObserver([&] {
        // OnFrame has to come first: the close is then reported for a frame the recorder already
        // counted. The fourth frame must be moved behind the quit line, giving 3 + 1, since a
        // replayed quit takes effect at the end of the next frame.
        recorder.OnFrame();
        if (++frames == 4) {
            engine::Application::Quit();
            recorder.WindowClosedAfterFrame();
        }
    });
    ASSERT_TRUE(app.Boot());
    recorder.Start(config_.seed);
    app.RunFrames(10);
    ASSERT_FALSE(app.running());
    recorder.Finish(false);
    // Ten frames were asked for, so this shows that the run ended with the frame in which the quit
    // was made.
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(Body(recording.str()), "frames 3\nquit\nframes 1\n");
    EXPECT_EQ(Play(recording.str()).code, 0);
}

TEST_F(SessionRecorderTest, AFileThatCannotBeWrittenIsRefusedWithTheReason) {
    const auto fifo = dir_ / "fifo";
    // Opening a FIFO for writing can block until something reads it, so it has to be refused by
    // its type or the test would hang.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::filesystem::path file;
        const char* reason;
    };
    const Case cases[] = {
        {dir_, "it is not a regular file"},
        {fifo, "it is not a regular file"},
        {dir_ / "missing" / "rec.scn", "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        std::string error;
        EXPECT_FALSE(zunk::SessionRecorder::Open(c.file, error));
        EXPECT_EQ(error, "cannot write the recording " + c.file.string() + ": " + c.reason);
    }
    // The same folder with a plain new file name must open, which shows that the refusals come
    // from the paths and not from the folder.
    std::string error;
    auto recorder = zunk::SessionRecorder::Open(dir_ / "rec.scn", error);
    ASSERT_TRUE(recorder) << error;
}

TEST_F(SessionRecorderTest, AStreamThatFailsStopsTheRecordingNotTheGame) {
    // A stream without a buffer is bad from the start, so the very first write of the head fails.
    std::ostream broken(nullptr);
    zunk::SessionRecorder recorder(broken);
    zunk::App app(config_);
    app.SetFrameObserver([&] { recorder.OnFrame(); });
    ASSERT_TRUE(app.Boot());
    // Created after Boot, so that messages from booting are not counted with the recorder's.
    engine::LogCapture log;
    recorder.Start(config_.seed);
    engine::Input::SetKeyState(engine::KeyCode::UpArrow, true);
    app.RunFrames(3);
    recorder.Finish(app.running());
    EXPECT_TRUE(recorder.writeFailed());
    // The head, the key and the ending all give the recorder reason to write, yet the failure is
    // logged once and not for every line.
    EXPECT_EQ(log.CountErrors(), 1);
    EXPECT_TRUE(app.running());
}

// Each line is flushed as it is written: a killed game leaves a script that still reads.
TEST_F(SessionRecorderTest, EveryLineIsOnDiskOnceWritten) {
    std::string error;
    auto recorder = zunk::SessionRecorder::Open(dir_ / "rec.scn", error);
    ASSERT_TRUE(recorder) << error;
    zunk::App app(config_);
    app.SetFrameObserver([&] { recorder->OnFrame(); });
    ASSERT_TRUE(app.Boot());
    recorder->Start(config_.seed);
    engine::Input::SetKeyState(engine::KeyCode::UpArrow, true);
    app.RunFrames(5);
    // Read while the recorder is still open and Finish has not been called, as if the game had
    // been killed here.
    std::ifstream file(dir_ / "rec.scn");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("restart\n"), std::string::npos);
    // The five frames are not in the file yet: a frame count is held back until another line or
    // the end follows, so the key press is the last line.
    EXPECT_TRUE(text.str().ends_with("key down UpArrow\n")) << text.str();
    EXPECT_TRUE(zunk::ScenarioScript::Parse(text.str()).ok());
}

}  // namespace
}  // namespace gametest
