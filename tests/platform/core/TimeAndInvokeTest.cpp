/*
 * Checks calls scheduled by method name, and the scaled and unscaled clocks behind them, by
 * advancing a Runtime by hand and counting how often Tick ran. The fixture owns the Runtime and a
 * quiet Probe; a test schedules calls on the probe, moves time on with Step, RunFrames or RunFor,
 * then compares the counter. Where order or destruction matters, quiet is off and the shared
 * journal is cleared before the frames run, so that old lines cannot mix in.
 */
#include <gtest/gtest.h>

#include "CoreTestTypes.h"
#include "platform/core/Time.h"

using namespace engine;
using coretest::Probe;

namespace {

class InvokeTest : public ::testing::Test {
protected:
    // rt is a member, so the Runtime already exists when this creates the probe's object.
    void SetUp() override {
        probe = GameObject::Create("p")->AddComponent<Probe>();
        probe->quiet = true;
    }
    // Unscaled seconds until the probe's counter first changes.
    double SecondsUntilTick(double limit) {
        // The result is a whole number of frames. A probe that does not tick ends the loop once
        // limit has passed, so a lost call shows as a wrong time and not as a hang.
        double start = Time::unscaledTimeAsDouble();
        int before = probe->counter;
        while (probe->counter == before && Time::unscaledTimeAsDouble() - start < limit) rt.Step();
        return Time::unscaledTimeAsDouble() - start;
    }
    Runtime rt;
    Probe* probe = nullptr;
};

TEST_F(InvokeTest, DelayedCallStretchesWithTimeScale) {
    struct Case {
        float scale;
        double expectSeconds;
    };
    // The delay is counted in scaled time: one second takes 1 / 0.01 = 100 unscaled seconds at
    // scale 0.01 and 1 / 2 = 0.5 at scale 2. The 200 s limit lies above the longest of them.
    for (Case c : {Case{1.0f, 1.0}, Case{0.01f, 100.0}, Case{2.0f, 0.5}}) {
        Time::SetTimeScale(c.scale);
        probe->Invoke("Tick", 1.0f);
        EXPECT_NEAR(SecondsUntilTick(200.0), c.expectSeconds, 1.0 / 60.0 + 1e-9) << "scale " << c.scale;
    }
}

TEST_F(InvokeTest, ScaleZeroFreezesDelayedCallsUntilResumed) {
    probe->Invoke("Tick", 1.0f);
    Time::SetTimeScale(0.0f);
    rt.RunFor(30.0);
    EXPECT_EQ(probe->counter, 0);
    EXPECT_TRUE(probe->IsInvoking("Tick"));
    Time::SetTimeScale(1.0f);
    // No scaled time passed during the freeze, so the full second is still owed here.
    rt.RunFor(1.0);
    EXPECT_EQ(probe->counter, 1);
    EXPECT_FALSE(probe->IsInvoking());
}

TEST_F(InvokeTest, FloatDelaysLandOnTheExpectedFrame) {
    // As a float, 1.2 is about 1.20000005, just beyond 72 / 60, so an exact comparison with a
    // double clock would push the call to frame 73.
    probe->Invoke("Tick", 1.2f);
    rt.RunFrames(71);
    EXPECT_EQ(probe->counter, 0);
    rt.Step();
    EXPECT_EQ(probe->counter, 1) << "1.2 s is 72 frames of 1/60 s";
}

TEST_F(InvokeTest, RepeatingCallDueSeveralTimesInOneFrameRunsThatManyTimes) {
    probe->InvokeRepeating("Tick", 0.0f, 0.004f);
    rt.Step();  // 1/60 s covers the calls at 0, 0.004, 0.008, 0.012 and 0.016
    EXPECT_EQ(probe->counter, 5);
    // Frame 60 ends at one second: 1 / 0.004 = 250 intervals plus the call at 0 makes 251. The
    // last call falls right on the frame's end, so rounding at that edge is tested too.
    rt.RunFrames(59);
    EXPECT_EQ(probe->counter, 251);
    probe->CancelInvoke("Tick");
    rt.RunFrames(10);
    EXPECT_EQ(probe->counter, 251);
}

// A repeat faster than the engine's floor is refused outright: nothing is scheduled, not even once.
TEST_F(InvokeTest, RepeatIntervalsBelowTheFloorAreRefused) {
    struct Case {
        double rate;
        bool scheduled;
    };
    const Case cases[] = {
        {1e-12, false},
        {1e-6, false},
        {Runtime::kMinRepeatInterval * 0.5, false},
        {Runtime::kMinRepeatInterval, true},
    };
    // The last row is the floor itself, which must still be accepted after the cast to float.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        // Clears what the previous row left scheduled or counted, so each row stands alone.
        probe->CancelInvoke();
        probe->counter = 0;
        LogCapture log;
        probe->InvokeRepeating("Tick", 0.0f, static_cast<float>(c.rate));
        EXPECT_EQ(probe->IsInvoking("Tick"), c.scheduled);
        EXPECT_EQ(log.CountErrors(), c.scheduled ? 0 : 1);
        if (!c.scheduled) {
            EXPECT_TRUE(log.Contains("Probe.Tick"));
        }
        rt.Step();
        EXPECT_EQ(probe->counter > 0, c.scheduled);
    }
}

// A repeating call that falls far behind in one frame makes up only a bounded number of calls;
// the rest are dropped (not owed to later frames) and reported once.
TEST_F(InvokeTest, CatchUpOfARepeatingCallIsBoundedPerFrame) {
    const double rate = 0.002;
    const int bound = Runtime::kMaxRepeatCatchUp;
    LogCapture log;
    auto warnings = [&] {
        int n = 0;
        for (const auto& line : log.Lines())
            n += line.level == LogLevel::Warning && line.text.find("Probe.Tick") != std::string::npos;
        return n;
    };
    probe->InvokeRepeating("Tick", 0.0f, static_cast<float>(rate));
    // With the bound as B, the frame lasts 3 * B * 0.002 s, so about 3 * B calls fall due and B of
    // them run.
    rt.SetFrameSeconds(3.0 * bound * rate);  // a frame that owes three times the bound
    rt.Step();
    EXPECT_EQ(probe->counter, bound);
    EXPECT_EQ(warnings(), 1);

    rt.SetFrameSeconds(0.02);  // ten calls' worth
    rt.Step();
    // Had the dropped calls been owed, this frame would run up to the bound again. The tolerance
    // of one allows for a call that falls on the frame's edge.
    EXPECT_NEAR(probe->counter - bound, 10, 1) << "an ordinary frame runs its own calls only";

    rt.SetFrameSeconds(3.0 * bound * rate);
    rt.Step();
    EXPECT_NEAR(probe->counter, 2 * bound + 10, 1);
    EXPECT_EQ(warnings(), 1) << "falling behind again is not reported again";
    EXPECT_TRUE(probe->IsInvoking("Tick"));
    EXPECT_EQ(log.CountErrors(), 0);
}

TEST_F(InvokeTest, DueCallsRunInDueOrder) {
    auto* other = GameObject::Create("q")->AddComponent<Probe>();
    coretest::Journal().clear();
    // The later call is scheduled first, so running in scheduling order would put q before p.
    other->Invoke("Tick", 0.5f);
    probe->quiet = false;
    probe->Invoke("Tick", 0.2f);
    rt.RunFor(1.0);
    std::vector<std::string> ticks;
    for (const auto& line : coretest::Journal())
        if (line.ends_with(":Tick")) ticks.push_back(line);
    EXPECT_EQ(ticks, (std::vector<std::string>{"p:Tick", "q:Tick"}));
}

TEST_F(InvokeTest, CancelAndUnknownNames) {
    probe->Invoke("Tick", 0.1f);
    probe->InvokeRepeating("Tick", 0.1f, 0.1f);
    EXPECT_TRUE(probe->IsInvoking());
    probe->CancelInvoke();
    EXPECT_FALSE(probe->IsInvoking());
    LogCapture log;
    probe->Invoke("NoSuchMethod", 0.1f);
    EXPECT_TRUE(log.Contains("Trying to Invoke method: Probe.NoSuchMethod couldn't be called."));
    probe->InvokeRepeating("Tick", 0.0f, 0.0f);  // would never end: called once, with an error
    rt.RunFrames(3);
    EXPECT_EQ(probe->counter, 1);
    // One error comes from the unknown name and one from the zero interval.
    EXPECT_EQ(log.CountErrors(), 2);
}

TEST_F(InvokeTest, DelayedCallsKeepRunningOnInactiveObjectsButDieWithTheComponent) {
    probe->Invoke("Tick", 0.5f);
    probe->gameObject().SetActive(false);
    rt.RunFor(1.0);
    EXPECT_EQ(probe->counter, 1);
    probe->Invoke("Tick", 0.5f);
    probe->quiet = false;
    coretest::Journal().clear();
    // The Ref turns false when the component is gone, whereas the raw pointer must not be used
    // after that.
    Ref<Probe> ref(probe);
    Destroy(probe);
    rt.RunFor(1.0);
    EXPECT_FALSE(ref);
    // A call that outlived its component would add a p:Tick line here.
    EXPECT_EQ(coretest::Journal(), (std::vector<std::string>{"p:OnDestroy"}));
}

TEST(TimeTest, ScaledAndUnscaledTimeAndNegativeScale) {
    Runtime rt;
    Time::SetTimeScale(0.5f);
    // Sixty frames of 1/60 s make one unscaled second and, at scale 0.5, half a scaled one.
    rt.RunFrames(60);
    EXPECT_NEAR(Time::time(), 0.5f, 1e-5);
    EXPECT_NEAR(Time::unscaledTime(), 1.0f, 1e-5);
    EXPECT_NEAR(Time::deltaTime(), 0.5f / 60.0f, 1e-7);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0f / 60.0f, 1e-7);
    LogCapture log;
    Time::SetTimeScale(-1.0f);
    // A negative scale is logged as an error and stored as zero.
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(log.CountErrors(), 1);
}

}  // namespace
