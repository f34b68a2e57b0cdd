/*
 * Tests the easing curves and the rotation tweens that Tween::RotateTo starts from a set of named
 * parameters. RotateTo attaches a Tween component to the object, and the Runtime then steps it on
 * scaled time until it ends, repeats or is replaced. Angles are read back from the transform
 * through Heading, with tolerances that allow for the frame steps. The engine state is reset
 * before and after each fixture test, because objects and the time scale are global.
 */
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

#include "platform/core/EngineReset.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/services/Log.h"

namespace engine {
namespace {

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { ResetEngineState(ProcessStart::NewDevice); }
    void TearDown() override { ResetEngineState(ProcessStart::NewDevice); }

    // The y angle in (-180, 180].
    static float Heading(const Transform& t) {
        // 350 reads as -10 while 180 stays 180, so a check near 0 works on both sides of it.
        float y = t.localEulerAngles().y;
        return y > 180.0f ? y - 360.0f : y;
    }

    Runtime rt;
};

TEST(Ease, CubicCurvesMeetTheirEndsAndMiddle) {
    for (EaseType type :
         {EaseType::linear, EaseType::easeInCubic, EaseType::easeOutCubic, EaseType::easeInOutCubic}) {
        EXPECT_FLOAT_EQ(Ease(type, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(Ease(type, 1.0f), 1.0f);
        EXPECT_FLOAT_EQ(Ease(type, 2.0f), 1.0f) << "progress is clamped";
    }
    EXPECT_FLOAT_EQ(Ease(EaseType::easeInOutCubic, 0.5f), 0.5f);
    // The first half of the curve is 4t^3, so 0.25 gives 4 * 0.015625 = 0.0625. The second half
    // mirrors it, so 0.75 gives 1 - 0.0625 = 0.9375.
    EXPECT_FLOAT_EQ(Ease(EaseType::easeInOutCubic, 0.25f), 0.0625f);
    EXPECT_FLOAT_EQ(Ease(EaseType::easeInOutCubic, 0.75f), 0.9375f);
    EXPECT_FLOAT_EQ(Ease(EaseType::easeInCubic, 0.5f), 0.125f);
}

TEST_F(TweenTest, PingPongRotatesThereAndBackOnScaledTime) {
    GameObject* go = GameObject::Create("Prop");
    TweenParams params;
    params.Set("rotation", Vector3(0, 90, 0))
        .Set("time", 1.0f)
        .Set("ISLOCAL", true)
        .Set("easetype", EaseType::easeInOutCubic)
        .Set("looptype", LoopType::pingPong);
    ASSERT_NE(Tween::RotateTo(*go, params), nullptr);
    rt.RunFor(0.5);
    EXPECT_NEAR(Heading(go->transform()), 45.0f, 3.0f) << "half way at half time (the curve's middle)";
    rt.RunFor(0.5);
    EXPECT_NEAR(Heading(go->transform()), 90.0f, 0.5f);
    // One full leg takes a second, so this runs the whole way back to the start.
    rt.RunFor(1.0);
    EXPECT_NEAR(Heading(go->transform()), 0.0f, 0.5f) << "back again";
    Time::SetTimeScale(0.0f);
    const float frozen = Heading(go->transform());
    rt.RunFor(0.5);
    EXPECT_EQ(Heading(go->transform()), frozen) << "a paused game holds the tween";
    Time::SetTimeScale(1.0f);
    // The frozen half second did not count, so the tween is now halfway through its third leg, the
    // second trip out.
    rt.RunFor(0.5);
    EXPECT_NEAR(Heading(go->transform()), 45.0f, 3.0f) << "still going";
    Destroy(go);
    rt.Step();
    rt.RunFor(0.2);  // nothing left to step
}

TEST_F(TweenTest, OnceEndsAtTheTargetTheShortWayAndLoopStartsOver) {
    GameObject* once = GameObject::Create("Once");
    once->transform().SetEulerAngles(Vector3(0, 350, 0));
    Tween::RotateTo(*once, TweenParams().Set("rotation", Vector3(0, 10, 0)).Set("time", 0.5f));
    GameObject* looped = GameObject::Create("Looped");
    Tween::RotateTo(
        *looped,
        TweenParams().Set("rotation", Vector3(0, 60, 0)).Set("time", 1.0f).Set("looptype", LoopType::loop));
    rt.RunFor(0.25);
    // The short arc is 20 degrees long, so half of the 0.5 seconds brings it from 350 to 360,
    // which reads as 0.
    EXPECT_NEAR(Heading(once->transform()), 0.0f, 1.0f) << "350 to 10 goes through 0, not back round";
    rt.RunFor(0.5);
    EXPECT_NEAR(Heading(once->transform()), 10.0f, 1e-3);
    EXPECT_EQ(once->GetComponent<Tween>(), nullptr) << "a finished tween removes itself";
    rt.RunFor(0.5);
    // 1.25 seconds have run, which is 0.25 into the second pass: a quarter of 60 is 15, as no ease
    // type was given and the default is linear.
    EXPECT_NEAR(Heading(looped->transform()), 15.0f, 1.5f) << "a loop starts again from the beginning";
}

TEST_F(TweenTest, ANewRotationReplacesTheRunningOne) {
    GameObject* go = GameObject::Create("Prop");
    Tween::RotateTo(*go, TweenParams().Set("rotation", Vector3(0, 90, 0)).Set("time", 1.0f));
    Tween::RotateTo(*go, TweenParams().Set("rotation", Vector3(0, -90, 0)).Set("time", 1.0f));
    EXPECT_EQ(go->GetComponents<Tween>().size(), 1u);
    // Running a little past the second tween's end makes sure its last step has been taken. Had
    // the first tween survived, it would have pulled towards 90.
    rt.RunFor(1.1);
    EXPECT_NEAR(Heading(go->transform()), -90.0f, 1e-3);
}

TEST_F(TweenTest, BadParametersStartNothingAndNameTheObject) {
    GameObject* go = GameObject::Create("Prop");
    struct Case {
        const char* what;
        TweenParams params;
    };
    const Case cases[] = {
        {"no rotation", TweenParams().Set("time", 1.0f)},
        {"rotation of the wrong kind", TweenParams().Set("rotation", 3.0f)},
        {"negative time", TweenParams().Set("rotation", Vector3(0, 1, 0)).Set("time", -1.0f)},
        {"a loop of no length", TweenParams()
                                    .Set("rotation", Vector3(0, 1, 0))
                                    .Set("time", 0.0f)
                                    .Set("looptype", LoopType::pingPong)},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the error count at one per case.
        LogCapture log;
        EXPECT_EQ(Tween::RotateTo(*go, c.params), nullptr) << c.what;
        EXPECT_EQ(log.CountErrors(), 1) << c.what;
        EXPECT_TRUE(log.Contains("Prop")) << c.what;
    }
    LogCapture log;
    // An unknown name is reported but does not stop the tween, unlike the bad values above.
    EXPECT_NE(Tween::RotateTo(*go, TweenParams().Set("rotation", Vector3(0, 1, 0)).Set("speed", 2.0f)),
              nullptr);
    EXPECT_TRUE(log.Contains("unknown parameter \"speed\""));
    // Null is not always a failure: with no time and no loop the rotation is applied at once and
    // no tween is needed.
    EXPECT_EQ(Tween::RotateTo(*go, TweenParams().Set("rotation", Vector3(0, 30, 0)).Set("time", 0.0f)),
              nullptr);
    EXPECT_NEAR(Heading(go->transform()), 30.0f, 1e-3) << "no time: straight there";
}

}  // namespace
}  // namespace engine
