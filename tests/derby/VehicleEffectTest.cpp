/*
 * Checks the blinking of a vehicle's meshes frame by frame against game time. StartBlinking
 * launches a coroutine that hides and shows the objects in Meshes every 0.2 s, and StopBlinking
 * ends it and leaves them shown. MakeVehicle builds a root with four child objects and keeps its
 * own list of them, so tests can change the effect's list separately. The frame counts assume 60
 * frames per second of unscaled time, which makes one phase 12 frames.
 */
#include <cmath>
#include <string>
#include <vector>

#include "DerbyFixture.h"
#include "derby/VehicleEffect.h"

using namespace engine;
using derbytest::DerbyTest;
using zunk::VehicleEffect;

namespace {

// A vehicle with a body, wheels and a driver model as its blinking objects.
struct Vehicle {
    GameObject* root;
    VehicleEffect* effect;
    // The objects a test expects to blink, which may differ from the slots in effect->Meshes.
    std::vector<GameObject*> meshes;

    bool AllShown() const {
        for (auto* m : meshes)
            if (!m->activeSelf()) return false;
        return true;
    }
    // Not the opposite of AllShown: when only some meshes are hidden, both return false.
    bool AllHidden() const {
        for (auto* m : meshes)
            if (m->activeSelf()) return false;
        return true;
    }
};

Vehicle MakeVehicle() {
    Vehicle v{};
    v.root = GameObject::Create("PlayerCar");
    v.effect = v.root->AddComponent<VehicleEffect>();
    // The order matters to tests that index the slots: the driver is at 2 and the lights at 3.
    for (const char* name : {"Body", "Wheels", "Driver", "Lights"}) {
        GameObject* mesh = GameObject::Create(name, &v.root->transform());
        v.meshes.push_back(mesh);
        v.effect->Meshes.emplace_back(mesh);
    }
    return v;
}

class BlinkTimingTest : public DerbyTest, public ::testing::WithParamInterface<float> {};

TEST_P(BlinkTimingTest, TheMeshesToggleEveryFifthOfASecondOfGameTime) {
    const float scale = GetParam();
    Vehicle v = MakeVehicle();
    rt->Step();
    Time::SetTimeScale(scale);
    // Taken just before the blink starts, so the elapsed time below is measured from that moment.
    const double start = Time::timeAsDouble();
    v.effect->StartBlinking();
    int toggles = 0;
    bool shown = true;
    for (int frame = 1; frame <= 120; ++frame) {
        rt->Step();
        // Hidden at 0.2 s, shown at 0.4 s, hidden at 0.6 s, ... of scaled time.
        const int due = static_cast<int>(std::floor((Time::timeAsDouble() - start) / 0.2 + 1e-6));
        // An even number of finished phases means shown. After 12 frames at scale 1, 0.2 s gives
        // one phase and so hidden. The small 1e-6 keeps rounding from turning an exact 1 into 0.
        const bool expectShown = due % 2 == 0;
        ASSERT_TRUE(expectShown ? v.AllShown() : v.AllHidden())
            << "frame " << frame << " time scale " << scale;
        if (expectShown != shown) ++toggles;
        shown = expectShown;
    }
    // 120 frames are 2 s unscaled, which gives 10 toggles at scale 1, 5 at 0.5 and 20 at 2.
    EXPECT_EQ(toggles, static_cast<int>(std::floor(2.0 * scale / 0.2 + 1e-6)));
}

INSTANTIATE_TEST_SUITE_P(TimeScales, BlinkTimingTest, ::testing::Values(1.0f, 0.5f, 2.0f),
                         [](const auto& info) {
                             // Test names may not contain a dot, so the scale is written as a
                             // percentage, such as Scale50 for 0.5.
                             return "Scale" + std::to_string(static_cast<int>(info.param * 100));
                         });

TEST_F(DerbyTest, StopBlinkingInAHiddenPhaseShowsEverythingAtOnceAndForGood) {
    Vehicle v = MakeVehicle();
    rt->Step();
    v.effect->StartBlinking();
    // 15 frames are 0.25 s, inside the first hidden phase from 0.2 s to 0.4 s.
    rt->RunFrames(15);
    ASSERT_TRUE(v.AllHidden());
    ASSERT_EQ(rt->RunningCoroutineCount(), 1u);
    v.effect->StopBlinking();
    EXPECT_TRUE(v.AllShown());
    EXPECT_EQ(rt->RunningCoroutineCount(), 0u) << "the routine named BlinkMesh is stopped";
    EXPECT_TRUE(v.effect->value) << "the next step would have shown them; stopping keeps that";
    for (int frame = 0; frame < 60; ++frame) {
        rt->Step();
        ASSERT_TRUE(v.AllShown()) << "frame " << frame;
    }
}

TEST_F(DerbyTest, TheBlinkIsStartedAndStoppedByName) {
    // As the level controller does: start it, and stop it by name a second later.
    Vehicle v = MakeVehicle();
    rt->Step();
    ASSERT_TRUE(CallMethod(*v.effect, "StartBlinking").ok);
    v.effect->Invoke("StopBlinking", 1.0f);
    bool sawHidden = false;
    // The stop is due after 1 s, or 60 frames. It must not have happened after 59, and the single
    // step below completes it.
    for (int frame = 0; frame < 59; ++frame) {
        rt->Step();
        sawHidden = sawHidden || v.AllHidden();
    }
    EXPECT_TRUE(sawHidden);
    EXPECT_EQ(rt->RunningCoroutineCount(), 1u);
    rt->Step();
    EXPECT_TRUE(v.AllShown());
    EXPECT_EQ(rt->RunningCoroutineCount(), 0u);

    // The routine itself can also be started and stopped by name.
    EXPECT_NE(v.effect->StartCoroutine("BlinkMesh"), 0u);
    v.effect->StopCoroutine("BlinkMesh");
    EXPECT_EQ(rt->RunningCoroutineCount(), 0u);
}

TEST_F(DerbyTest, StartingTheBlinkAgainKeepsOneBlink) {
    Vehicle v = MakeVehicle();
    rt->Step();
    v.effect->StartBlinking();
    rt->RunFrames(6);
    v.effect->StartBlinking();
    EXPECT_EQ(rt->RunningCoroutineCount(), 1u);
    // That makes 17 frames since the first start, which would be hidden if the old blink were
    // still running, but only 11 since the second.
    rt->RunFrames(11);
    EXPECT_TRUE(v.AllShown());
    rt->RunFrames(1);
    EXPECT_TRUE(v.AllHidden()) << "0.2 s after the second start";
    rt->RunFrames(12);
    EXPECT_TRUE(v.AllShown());
}

TEST_F(DerbyTest, EmptyAndDestroyedSlotsAreSkipped) {
    Vehicle v = MakeVehicle();
    v.effect->Meshes[2] = nullptr;  // the driver slot before a driver is placed
    DestroyImmediate(v.meshes[3]);
    // Drops the driver and the destroyed lights from the test's own list, so only the body and
    // wheels are checked and the destroyed object is not touched. The effect still has all four
    // slots.
    v.meshes.erase(v.meshes.begin() + 2, v.meshes.end());
    LogCapture log;
    rt->Step();
    v.effect->StartBlinking();
    rt->RunFrames(12);
    EXPECT_TRUE(v.AllHidden());
    v.effect->StopBlinking();
    EXPECT_TRUE(v.AllShown());
    EXPECT_EQ(log.CountErrors(), 0);
}

TEST_F(DerbyTest, TheEffectsOwnObjectIsLeftOutOfTheBlink) {
    // Hiding it would stop the routine with the vehicle hidden for good.
    Vehicle v = MakeVehicle();
    // Added to the effect's list only, so AllHidden still looks at just the four child meshes.
    v.effect->Meshes.emplace_back(v.root);
    LogCapture log;
    rt->Step();
    v.effect->StartBlinking();
    EXPECT_EQ(
        log.Count(
            "VehicleEffect on PlayerCar: PlayerCar holds the effect itself and is left out of the blink"),
        1);
    rt->RunFrames(12);
    EXPECT_TRUE(v.root->activeSelf());
    EXPECT_TRUE(v.AllHidden());
    EXPECT_EQ(rt->RunningCoroutineCount(), 1u);
    v.effect->StopBlinking();
    EXPECT_TRUE(v.AllShown());
}

}  // namespace
