/*
 * Checks the rotating skybox and the periodically refreshed reflection probe, both in component
 * state and in what PlanFrame produces for drawing. The fixture resets the global engine state
 * around a Runtime of its own, so a skybox or time scale set in one test does not reach the next.
 * Stepping moves the components on, and planning a frame is what lets the probe tests see
 * captures.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/EngineReset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/FramePlan.h"
#include "platform/render/RenderSettings.h"
#include "platform/services/Log.h"
#include "presentation/RefreshReflectionProbe.h"
#include "presentation/SkyboxRotation.h"

using namespace engine;

namespace {

class SkyAndProbeTest : public ::testing::Test {
protected:
    SkyAndProbeTest() {
        ResetEngineState(ProcessStart::NewDevice);
        rt = std::make_unique<Runtime>();
    }
    ~SkyAndProbeTest() override {
        // The runtime has to go before the reset. As a member it would otherwise be destroyed
        // after this body, when the engine state had already been cleared.
        rt.reset();
        ResetEngineState(ProcessStart::NewDevice);
    }
    std::unique_ptr<Runtime> rt;
};

TEST_F(SkyAndProbeTest, TheSkyTurnsFromItsStartingRotationAtItsSpeedInScaledTime) {
    RenderSettings::skybox = std::make_shared<Material>("Sky");
    RenderSettings::skybox->SetFloat("_Rotation", 30.0f);
    auto* spin = GameObject::Create("Sky")->AddComponent<zunk::SkyboxRotation>();
    spin->RotationSpeed = 6.0f;
    rt->RunFrames(60);  // the first frame starts it, then each adds its share
    // 6 degrees a second is 0.1 a frame, so the tolerance covers the starting frame adding
    // nothing.
    EXPECT_NEAR(RenderSettings::skybox->GetFloat("_Rotation"), 30.0f + 6.0f, 0.2f);
    EXPECT_EQ(spin->StartingRotation, RenderSettings::skybox->GetFloat("_Rotation"));
    Time::SetTimeScale(0.0f);
    const float frozen = RenderSettings::skybox->GetFloat("_Rotation");
    rt->RunFrames(30);
    EXPECT_EQ(RenderSettings::skybox->GetFloat("_Rotation"), frozen);
    Time::SetTimeScale(1.0f);
    // The drawn sky follows the material.
    GameObject::Create("Camera")->AddComponent<Camera>();
    // No frame is stepped after the time scale returns to 1, so the material still holds the
    // frozen angle.
    const FramePlan plan = PlanFrame(*rt, 64, 64, {});
    ASSERT_EQ(plan.sky, RenderSettings::skybox.get());
    // For a turn by a about y, the x axis becomes (cos a, 0, -sin a), so atan2(-z, x) gives a
    // back; 57.29578 turns radians into degrees.
    const float turned = std::atan2(-plan.skyMatrix[0].z, plan.skyMatrix[0].x) * 57.29578f;
    EXPECT_NEAR(turned, frozen, 1e-3f);
}

TEST_F(SkyAndProbeTest, WithoutASkyNothingTurnsAndNothingBreaks) {
    auto* spin = GameObject::Create("Sky")->AddComponent<zunk::SkyboxRotation>();
    rt->RunFrames(10);
    EXPECT_EQ(spin->StartingRotation, 0.0f);
}

TEST_F(SkyAndProbeTest, TheProbeIsCapturedAgainEveryDelayFirstAfterOneDelay) {
    GameObject* go = GameObject::Create("Probe");
    auto* probe = go->AddComponent<ReflectionProbe>();
    auto* refresh = go->AddComponent<zunk::RefreshReflectionProbe>();
    refresh->Delay = 0.5f;
    GameObject::Create("Camera")->AddComponent<Camera>()->backgroundColor = Color::red();
    auto drawFrames = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            rt->Step();
            PlanFrame(*rt, 64, 64, {});
        }
    };
    drawFrames(1);
    EXPECT_EQ(refresh->Probe.get(), probe);
    EXPECT_EQ(probe->captureCount(), 1);  // a new probe captures once when first drawn
    // 29 frames so far, one short of the 30 that make up 0.5 s.
    drawFrames(28);
    EXPECT_EQ(probe->captureCount(), 1);
    drawFrames(2);  // 0.5 s
    EXPECT_EQ(probe->captureCount(), 2);
    // 91 frames are about 1.52 s, so the refreshes at 1.0 and 1.5 s bring the count from 2 to 4.
    drawFrames(60);
    EXPECT_EQ(probe->captureCount(), 4);
    EXPECT_GT(probe->capturedColor().r, probe->capturedColor().b) << "it saw the red surroundings";
}

TEST_F(SkyAndProbeTest, WithoutAProbeItSaysSoAndSchedulesNothing) {
    LogCapture log;
    auto* refresh = GameObject::Create("NoProbe")->AddComponent<zunk::RefreshReflectionProbe>();
    rt->RunFrames(2);
    // Two frames but one message: it is logged once and not again on the next frame.
    EXPECT_EQ(log.Count("RefreshReflectionProbe on NoProbe has no ReflectionProbe to refresh"), 1);
    EXPECT_FALSE(refresh->IsInvoking());
}

}  // namespace
