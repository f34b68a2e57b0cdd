/*
 * Drives the countdown timer frame by frame in a simulated runtime at 60 frames a second and
 * checks its count, its text, its hurry warning and its time-up call. The count is in sixtieths of
 * a second: each tick takes Interval units off and comes Interval/60 s after the last, so frames
 * and units match at normal time scale. The fixture wires a timer to a display, a warning object
 * and a recording controller, and the tests start it, step the runtime and compare exact frame
 * numbers. Table cases often share one timer, so they rely on StartTimer restarting it from
 * whatever state the previous case left.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/ProcessReset.h"
#include "level/Timer.h"
#include "platform/core/Reflection.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/services/Log.h"
#include "platform/ui/Text.h"

using namespace engine;
using zunk::Timer;

namespace {

// Stands in for the level controller's side of the call: records when the time-up came.
class TimerTestController : public Component {
    ENGINE_COMPONENT(TimerTestController, Component)
public:
    // Counts every call since the fixture was built, so tests that loop over cases zero it
    // themselves. timeUpFrame is not zeroed and holds the frame of the latest call.
    int timeUpCalls = 0;
    long long timeUpFrame = -1;
    void timeUp() {
        ++timeUpCalls;
        timeUpFrame = Time::frameCount();
    }
};

// Registers timeUp under its name, so it can be called without the caller knowing this type.
ENGINE_REFLECT(TimerTestController) {
    ENGINE_METHOD(timeUp);
}

// The log text counted as a second witness of the time-up, beside timeUpCalls. Its uneven dots and
// spaces are part of the expected text.
constexpr const char* kTimeUpLine = "Time's Up . . . . .. . . . .  .";

// The in-play timer as the gameplay scene wires it: a display, a hurry warning and the controller.
// One frame has run, so the timer's life (and its 5 s hold-off of the warning) has begun.
class TimerTest : public ::testing::Test {
protected:
    // The process state is reset before anything is created, so a test does not inherit it from an
    // earlier one. The display and controller must exist before AddTimer, which copies both
    // pointers into the timer.
    void SetUp() override {
        zunk::ResetProcessState(engine::ProcessStart::NewDevice);
        display = GameObject::Create("TimerText")->AddComponent<Text>();
        controller = GameObject::Create("LevelController")->AddComponent<TimerTestController>();
        timer = AddTimer("Timer", hurry);
    }

    // A timer wired to the display and the controller, with its own hurry text; its Start has run.
    Timer* AddTimer(const std::string& name, GameObject*& hurryText) {
        hurryText = GameObject::Create(name + "Hurry");
        auto* added = GameObject::Create(name)->AddComponent<Timer>();
        // The references are set before the Step below, so they are in place when the timer's
        // Start runs.
        added->TimerText = display;
        added->HurryText = hurryText;
        added->gController = controller;
        rt.Step();
        return added;
    }

    // Steps until done() holds after a frame; the number of frames, or -1 past the limit.
    int FramesUntil(const std::function<bool()>& done, int limit) {
        // A frame runs before the first check, so the result is at least 1 even if done() already
        // held. Callers that care about "already true" must test that themselves first.
        for (int frames = 1; frames <= limit; ++frames) {
            rt.Step();
            if (done()) return frames;
        }
        return -1;
    }
    // Adding 0.5 makes the cast round to the nearest frame instead of cutting down: 6.0 s gives
    // 360 frames.
    void RunSeconds(double seconds) { rt.RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }

    // Declared first, so it exists before the other members and is destroyed after them. The
    // pointers below own nothing.
    Runtime rt;
    Text* display = nullptr;
    GameObject* hurry = nullptr;
    TimerTestController* controller = nullptr;
    Timer* timer = nullptr;
};

// ---- the display -------------------------------------------------------------------------------

TEST_F(TimerTest, DisplayShowsRemainingMinutesAndSecondsOfTheUnitCount) {
    struct Case {
        float units;
        bool checkPoint;
        const char* text;
    };
    // The short text is the hours and minutes of the count read as seconds, and the checkpoint
    // text adds the seconds. 7193 is 1 h 59 min 53 s, hence 01:59 and 01:59:53. Since 60 units are
    // one real second, that hour and minute are the real minutes and seconds left. 59.9996 rounds
    // to 60.000 and gives 00:01, while 59.9994 rounds to 59.999 and stays at 00:00.
    const Case cases[] = {
        {7200, false, "02:00"},     {7193, false, "01:59"},     {7140, false, "01:59"},
        {7139, false, "01:58"},     {700, false, "00:11"},      {697, false, "00:11"},
        {60, false, "00:01"},       {59.9996f, false, "00:01"},  // read as seconds, rounded to the ms
        {59.9994f, false, "00:00"}, {0, false, "00:00"},        {-3, false, "00:00"},
        {7200, true, "02:00:00"},   {7193, true, "01:59:53"},   {65.5f, true, "00:01:05"},
        {90000, true, "01:00:00"},  // the hour field wraps at a day
        {-3, true, "00:00:00"},
    };
    for (const Case& c : cases) {
        timer->isCheckPointFormat = c.checkPoint;
        // The count is written directly, with no StartTimer, so the checks after the Step also
        // show that the display follows the count without a start.
        timer->CurrentTime = c.units;
        EXPECT_EQ(timer->GetTImeValueFormated(), c.text) << c.units << (c.checkPoint ? " checkpoint" : "");
        rt.Step();
        EXPECT_EQ(display->text, c.text) << "shown every frame: " << c.units;
        EXPECT_EQ(timer->formatedTime, c.text);
        // Unlike the text, the seconds value is not held at zero: -3 units give -0.05 while the
        // display reads 00:00.
        EXPECT_FLOAT_EQ(timer->CurrentTimeSeconds, c.units / 60.0f);
    }
}

// The text turns to 01:58 at 7139 or below. Eight ticks give 7144, still 01:59, and the ninth
// gives 7137, so the change comes on frame 9 * 7 = 63.
TEST_F(TimerTest, TwoMinutesShowAtOnceThenCountDownAtSixtyUnitsASecond) {
    timer->StartTimer(7200);
    EXPECT_EQ(display->text, "02:00") << "before any frame";
    EXPECT_TRUE(timer->isRunning);

    // The display changes on the frame of the tick that changed the count, never a frame later.
    std::vector<float> countAfterFrame;
    // Index i of both vectors holds the state after frame i + 1, so index 6 is the seventh frame,
    // the first with a tick.
    std::vector<std::string> textAfterFrame;
    int frames = FramesUntil(
        [&] {
            countAfterFrame.push_back(timer->CurrentTime);
            textAfterFrame.push_back(display->text);
            return display->text == "01:58";
        },
        600);
    // Must stop the test on failure: a timed-out search returns -1, and frames - 1 would then
    // index outside the vectors.
    ASSERT_GT(frames, 7);
    EXPECT_EQ(countAfterFrame[frames - 1], 7137.0f) << "the first count at or below 7139";
    EXPECT_EQ(countAfterFrame[6], 7193.0f) << "the first tick comes 7/60 s after the start";
    EXPECT_EQ(textAfterFrame[6], "01:59");
    EXPECT_EQ(countAfterFrame[5], 7200.0f);
    EXPECT_EQ(textAfterFrame[5], "02:00");
    EXPECT_EQ(frames, 9 * 7);
}

TEST_F(TimerTest, EveryIntervalCountsDownSixtyUnitsASecond) {
    // 0 is no step at all and a millionth of a unit is faster than the engine repeats anything:
    // refused with an error and replaced by the default of 7.
    struct Case {
        float interval;
        float expectInterval;
        int errors;
    };
    for (Case c : {Case{1, 1, 0}, Case{7, 7, 0}, Case{10, 10, 0}, Case{30, 30, 0}, Case{60, 60, 0},
                   Case{0.5f, 0.5f, 0}, Case{0, 7, 1}, Case{-7, 7, 1}, Case{1e-6f, 7, 1}}) {
        LogCapture log;
        timer->Interval = c.interval;
        timer->StartTimer(7200);
        // 420 is a multiple of each whole interval in the table, so the last tick lands exactly on
        // the last frame and the count can be compared exactly. At 7 that is 60 ticks of 7 units.
        // At 0.5 two ticks fall in each frame, 840 in all, for the same 420 units.
        rt.RunFrames(420);
        EXPECT_EQ(timer->CurrentTime, 7200.0f - 420.0f) << "Interval " << c.interval;
        EXPECT_EQ(timer->Interval, c.expectInterval);
        EXPECT_EQ(log.CountErrors(), c.errors) << "Interval " << c.interval;
    }
}

// ---- time over ---------------------------------------------------------------------------------

TEST_F(TimerTest, TimeOverIsReportedOnceOnTheTickThatReachesZero) {
    // A run ends on the first tick that leaves the count at or below zero, so end is start - ticks
    // * interval: 8 - 2 * 7 = -6. The overshoot is kept, not clamped. A start of 0 still needs one
    // tick before the time-up is reported.
    struct Case {
        float start;
        float interval;
        int ticks;
        float end;
    };
    // 7200 in steps of 7 is the level's two minutes: time-up after 1029 ticks, 120.05 s of play.
    const Case cases[] = {{7200, 7, 1029, -3}, {7, 7, 1, 0}, {8, 7, 2, -6}, {0, 7, 1, -7}, {120, 60, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("start " + std::to_string(c.start));
        controller->timeUpCalls = 0;
        timer->Interval = c.interval;
        LogCapture log;
        timer->StartTimer(c.start);
        const long long startFrame = Time::frameCount();
        int frames = FramesUntil([&] { return controller->timeUpCalls > 0; }, 8000);
        EXPECT_EQ(frames, c.ticks * static_cast<int>(c.interval));
        EXPECT_EQ(controller->timeUpFrame - startFrame, frames);
        EXPECT_EQ(timer->CurrentTime, c.end);
        EXPECT_EQ(display->text, "00:00") << "on the frame the time is over";
        EXPECT_EQ(log.Count(kTimeUpLine), 1);

        // Long enough for dozens of further ticks at an interval of 7, so a repetition that had
        // not been cancelled would show in the count, the calls or the log.
        rt.RunFrames(600);
        EXPECT_EQ(controller->timeUpCalls, 1);
        EXPECT_EQ(timer->CurrentTime, c.end) << "no tick after the time is over";
        EXPECT_FALSE(timer->IsInvoking("TimerTickMS"));
        EXPECT_TRUE(timer->isRunning) << "the running flag stays set";
        EXPECT_EQ(display->text, "00:00");
        EXPECT_EQ(log.Count(kTimeUpLine), 1);
    }
}

TEST_F(TimerTest, ALevelRunsOutOfTimeTwoMinutesAfterPlayStarts) {
    timer->StartTimer(7200);
    const double playStart = Time::timeAsDouble();
    ASSERT_GT(FramesUntil([&] { return controller->timeUpCalls > 0; }, 8000), 0);
    // The run takes 7203 frames, or 120.05 s, because the last tick overshoots by 3 units.
    EXPECT_NEAR(Time::timeAsDouble() - playStart, 120.0, 0.1);
    EXPECT_EQ(controller->timeUpCalls, 1);
}

TEST_F(TimerTest, PausedTimeStretchesTheCountdown) {
    // One minute of play, then 100 s of unscaled time at the pause scale, then play to the end.
    struct Case {
        float scale;
        int pauseFrames;
        int expectTimeUpFrame;  // from the start
    };
    // Ticks follow scaled time, so the pause uses up pauseFrames * scale frames of the countdown.
    // At 0.01 the 6000 paused frames count as 60, leaving 7203 - 3600 - 60 = 3543 to run and the
    // time-up on frame 13143. At 0 the pause uses up nothing.
    const Case cases[] = {
        {0.01f, 6000, 3600 + 6000 + (7203 - 3600 - 60)},  // pause: 100 s are 1 s of the level
        {0.001f, 6000, 3600 + 6000 + (7203 - 3600 - 6)},  // failure and time-up screens
        {0.0f, 6000, 3600 + 6000 + (7203 - 3600)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.scale));
        controller->timeUpCalls = 0;
        timer->StartTimer(7200);
        const long long startFrame = Time::frameCount();
        rt.RunFrames(3600);
        const float beforePause = timer->CurrentTime;
        Time::SetTimeScale(c.scale);
        rt.RunFrames(c.pauseFrames);
        // The count moves in whole ticks, so the allowance is one tick. At 0.01 the pause is worth
        // 60 units but holds 8 ticks, 56 units.
        EXPECT_NEAR(beforePause - timer->CurrentTime, 60.0f * c.scale * c.pauseFrames / 60.0f, 7.0f);
        // Restores full speed for the rest of this case and for the start of the next one.
        Time::SetTimeScale(1.0f);
        ASSERT_GT(FramesUntil([&] { return controller->timeUpCalls > 0; }, 8000), 0);
        EXPECT_EQ(controller->timeUpFrame - startFrame, c.expectTimeUpFrame);
        EXPECT_EQ(timer->CurrentTime, -3.0f);
    }
}

// ---- starting, pausing and resuming ------------------------------------------------------------

TEST_F(TimerTest, PauseAndResumeKeepTheCountAndChangeNothingTwice) {
    timer->StartTimer(7200);
    rt.RunFrames(70);
    ASSERT_EQ(timer->CurrentTime, 7130.0f);

    timer->ResumeTimer();  // already running: no second tick
    rt.RunFrames(70);
    // 140 frames in all are 20 ticks. A second repetition from the extra ResumeTimer would have
    // brought the count down to 6990 by now.
    EXPECT_EQ(timer->CurrentTime, 7060.0f);

    // Both calls must behave alike, so the same steps run once for each.
    for (bool byStop : {false, true}) {
        SCOPED_TRACE(byStop ? "StopTimer" : "PauseTimer");
        auto stop = [&] { byStop ? timer->StopTimer() : timer->PauseTimer(); };
        stop();
        EXPECT_FALSE(timer->isRunning);
        EXPECT_FALSE(timer->IsInvoking("TimerTickMS"));
        stop();  // already paused
        rt.RunFrames(140);
        EXPECT_EQ(timer->CurrentTime, 7060.0f) << "the count is kept while paused";
        EXPECT_EQ(display->text, "01:57") << "and still shown";

        timer->ResumeTimer();
        EXPECT_TRUE(timer->isRunning);
        rt.RunFrames(6);
        EXPECT_EQ(timer->CurrentTime, 7060.0f) << "the ticks start afresh: first one Interval/60 s later";
        rt.Step();
        EXPECT_EQ(timer->CurrentTime, 7053.0f);
        rt.RunFrames(63);
        EXPECT_EQ(timer->CurrentTime, 6990.0f);
        // Puts the count back so the second pass meets the same figures. The last frame run was a
        // tick, and the pass begins by stopping the timer.
        timer->CurrentTime = 7060.0f;
    }
}

TEST_F(TimerTest, ResetRestoresMaxTimeAndLeavesTheRunningStateAlone) {
    // Differs from the 7200 passed to StartTimer, so the check tells a return to MaxTime from a
    // return to the last start value.
    timer->MaxTime = 5000;
    timer->StartTimer(7200);
    rt.RunFrames(10);  // three frames into the second interval
    timer->ResetTimer();
    EXPECT_EQ(timer->CurrentTime, 5000.0f);
    EXPECT_TRUE(timer->isRunning);
    // Ticks fall on frames 7 and 14 of the start. The reset came after frame 10, so four more
    // frames reach the next one; a restarted tick would need seven.
    rt.RunFrames(4);
    EXPECT_EQ(timer->CurrentTime, 4993.0f) << "the tick keeps its phase";

    timer->PauseTimer();
    timer->ResetTimer();
    rt.RunFrames(70);
    EXPECT_EQ(timer->CurrentTime, 5000.0f);
    EXPECT_FALSE(timer->isRunning);
}

TEST_F(TimerTest, StartingAgainRestartsTheCountFromAnyState) {
    timer->StartTimer(7200);
    rt.RunFrames(10);
    timer->StartTimer(600);  // running, mid-interval
    EXPECT_EQ(display->text, "00:10");
    // The old repetition was three frames into its interval and would have ticked on the fourth of
    // these six frames.
    rt.RunFrames(6);
    EXPECT_EQ(timer->CurrentTime, 600.0f);
    rt.RunFrames(64);
    EXPECT_EQ(timer->CurrentTime, 530.0f) << "one tick every 7 frames: the old repetition is gone";

    timer->PauseTimer();
    timer->StartTimer(70);  // paused
    EXPECT_TRUE(timer->isRunning);
    ASSERT_EQ(FramesUntil([&] { return controller->timeUpCalls == 1; }, 100), 70);

    // The controller's count is not zeroed between starts, so this run is recognised by the second
    // call.
    timer->StartTimer(14);  // over
    EXPECT_EQ(FramesUntil([&] { return controller->timeUpCalls == 2; }, 100), 14);
}

// ---- the hurry warning -------------------------------------------------------------------------

TEST_F(TimerTest, HurryWarningShowsOnceInTheBandForFiveSeconds) {
    EXPECT_FALSE(hurry->activeSelf()) << "hidden when the timer starts";
    // Passes the hold-off, so the warning's timing below depends on the count alone.
    RunSeconds(6.0);
    timer->StartTimer(7200);
    std::vector<int> shownFrames;
    for (int frame = 1; controller->timeUpCalls == 0 && frame < 8000; ++frame) {
        rt.Step();
        if (hurry->activeSelf()) shownFrames.push_back(frame);
        if (shownFrames.size() == 1 && shownFrames[0] == frame) {
            // 929 ticks make 697, the first count in the band; the display shows it this frame.
            EXPECT_EQ(timer->CurrentTime, 697.0f);
            EXPECT_EQ(display->text, "00:11");
            EXPECT_TRUE(timer->isHurry);
        }
    }
    ASSERT_FALSE(shownFrames.empty());
    EXPECT_EQ(shownFrames.front(), 929 * 7) << "on the frame of the tick";
    EXPECT_EQ(shownFrames.size(), 300u) << "five seconds of frames, once";
    // 300 shown frames spanning 299 steps leave no gap, so the warning stayed up without a break.
    // It outlasts the band, which the count leaves seven ticks later at 648.
    EXPECT_EQ(shownFrames.back() - shownFrames.front(), 299);
    EXPECT_FALSE(timer->isHurry);
}

TEST_F(TimerTest, HurryWarningIsHeldOffForFiveSecondsAndTakesTheBandAbove650UpTo700) {
    struct Case {
        const char* name;
        double startAt;  // seconds after the timer's Start
        float count;
        int expectShownAfter;  // frames after StartTimer, -1: never
    };
    // At 7 units a tick, 690 falls to 648 after 42 frames, long before a hold-off with 4 s to go.
    // 700 falls to 644 after 56 frames: from 4 s that is at about 4.93 s, just too early, but from
    // 4.5 s the hold-off ends after 30 frames and the next one shows the warning. 701 becomes 694
    // on its first tick.
    const Case cases[] = {
        {"in the band at 1 s, out of it before 5 s", 1.0, 690, -1},
        {"at 4 s the band is left before the hold-off ends", 4.0, 700, -1},
        {"the hold-off ends at 5 s while still in the band", 4.5, 700, 31},
        {"after the hold-off the start itself shows it", 6.0, 690, 0},
        {"the band's top, 700, is in it", 6.0, 700, 0},
        {"701 is above it until the first tick, which shows it", 6.0, 701, 7},
        {"650 is below it", 6.0, 650, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* hurryText = nullptr;
        // Each case needs a new timer because the hold-off runs from the timer's own Start, not
        // from StartTimer.
        Timer* fresh = AddTimer(c.name, hurryText);
        rt.RunFrames(static_cast<int>(c.startAt * 60.0));
        fresh->StartTimer(c.count);
        // FramesUntil cannot return 0, so a warning shown by StartTimer itself is caught before
        // any frame runs.
        int shownAfter =
            hurryText->activeSelf() ? 0 : FramesUntil([&] { return hurryText->activeSelf(); }, 600);
        EXPECT_EQ(shownAfter, c.expectShownAfter);
    }
}

TEST_F(TimerTest, RaisingTheCountAboveTheBandHidesTheWarningAtOnce) {
    RunSeconds(6.0);
    for (bool byReset : {false, true}) {
        SCOPED_TRACE(byReset ? "ResetTimer" : "StartTimer");
        timer->MaxTime = 1200;
        timer->StartTimer(690);
        ASSERT_TRUE(hurry->activeSelf());
        // Only 30 of the warning's 300 frames pass, so its own timeout cannot be what hides it
        // below.
        rt.RunFrames(30);
        if (byReset) {
            timer->ResetTimer();
            // The reset path is checked after one frame, while StartTimer must have hidden the
            // warning before any frame runs.
            rt.Step();
        } else {
            timer->StartTimer(1200);
        }
        EXPECT_FALSE(hurry->activeSelf());
        EXPECT_FALSE(timer->isHurry);

        // The next pass through the band warns again.
        int frames = FramesUntil([&] { return hurry->activeSelf(); }, 1200);
        EXPECT_GT(frames, 0);
        EXPECT_LE(timer->CurrentTime, 700.0f);
        RunSeconds(6.0);
        EXPECT_FALSE(hurry->activeSelf());
    }
}

TEST_F(TimerTest, WithoutAHurryTextTheWarningStillRunsItsCourse) {
    timer->HurryText = nullptr;
    RunSeconds(6.0);
    LogCapture log;
    timer->StartTimer(720);
    ASSERT_GT(FramesUntil([&] { return timer->isHurry; }, 120), 0);
    // The lower bound checks that the warning lasts close to its 300 frames and also rejects the
    // -1 of a search that timed out.
    EXPECT_GT(FramesUntil([&] { return !timer->isHurry; }, 400), 290);
    EXPECT_EQ(log.CountErrors(), 0);
}

// ---- references and names ----------------------------------------------------------------------

TEST_F(TimerTest, MissingOrLooselySetReferencesAreLoggedNotFatal) {
    // A reference set by object name (content files, scenarios) lands on that object's first
    // component; the time-up still reaches the controller on it.
    const FieldInfo* field = Timer::StaticType().FindField("gController");
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->set(timer, "LevelController"));
    timer->StartTimer(14);
    rt.RunFrames(20);
    EXPECT_EQ(controller->timeUpCalls, 1);

    // No display: one error, the count and its text go on.
    timer->TimerText = nullptr;
    LogCapture log;
    timer->StartTimer(700);
    rt.RunFrames(120);
    // The missing display is met on many frames but logged once. In 120 frames 17 ticks bring 700
    // down to 581, which reads 00:09.
    EXPECT_EQ(log.CountErrors(), 1);
    EXPECT_TRUE(log.Contains("TimerText is not set"));
    EXPECT_EQ(timer->formatedTime, "00:09");

    // No controller left to tell: the time-up is logged as an error.
    Destroy(&controller->gameObject());
    log.Clear();
    timer->StartTimer(7);
    rt.RunFrames(10);
    EXPECT_EQ(log.Count(kTimeUpLine), 1);
    EXPECT_TRUE(log.Contains("no GameController"));
    EXPECT_EQ(timer->CurrentTime, 0.0f);
}

TEST_F(TimerTest, FieldsAndOperationsAreReachableByName) {
    std::vector<std::string> names;
    for (const FieldInfo& f : Timer::StaticType().fields) names.push_back(f.name);
    // The vectors are compared element by element, so the order of the fields and their exact
    // spelling are both fixed here.
    EXPECT_EQ(names, (std::vector<std::string>{"MaxTime", "CurrentTime", "CurrentTimeSeconds", "Interval",
                                               "formatedTime", "TimerText", "gController", "HurryText",
                                               "isHurry", "isRunning", "isCheckPointFormat"}));
    EXPECT_EQ(Timer::StaticType().FindField("Interval")->get(timer), "7");

    LogCapture log;
    // The argument is passed as text and must arrive as the number 7200, which the formatted value
    // then confirms.
    EXPECT_TRUE(CallMethod(*timer, "StartTimer", std::string("7200")).ok);
    EXPECT_EQ(CallMethod(*timer, "GetTImeValueFormated").value, "02:00");
    rt.RunFrames(7);
    EXPECT_EQ(timer->CurrentTime, 7193.0f);
    for (const char* method :
         {"PauseTimer", "ResumeTimer", "StopTimer", "ResetTimer", "HideHurry", "InitHuury"})
        EXPECT_TRUE(CallMethod(*timer, method).ok) << method;
    // The count stood at 7193 before the loop, and no frame runs after ResetTimer, so it must
    // still equal MaxTime exactly.
    EXPECT_EQ(timer->CurrentTime, timer->MaxTime);
    EXPECT_EQ(log.CountErrors(), 0);
}

}  // namespace
