/*
 * Knocks parts off a stationary opponent's car and checks what the damage does to its health, its
 * bar and the timed sequence after the wreck. Build() assembles the scene and runs it long enough
 * for the components to start. Break() then pushes one part until its joint gives way, and the
 * part's joint component passes its damage on to the car. A sampler run after each fixed step
 * notes when the car is first seen dead, and RunToAfterWreck() measures from that moment, so
 * Build() has to come first and the wreck before any timed check. The last test checks the scaling
 * of a joint's damage without a scene.
 */
#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

#include "DerbyFixture.h"
#include "derby/ChaseDamageManager.h"
#include "derby/ChaseJointsManager.h"
#include "derby/ChaseMirrorBreak.h"
#include "platform/ui/Slider.h"
#include "platform/vehicle/AIDriver.h"
#include "platform/vehicle/CarController.h"

using namespace engine;
using derbytest::DerbyTest;
using zunk::ChaseDamageManager;
using zunk::ChaseJointsManager;

namespace {

// An opponent's car held still (kinematic), with its AI driver, health bar, smoke and bar canvas,
// and parts on fixed joints that a push knocks off; the player's car stands beside it.
class ChaseDamageTest : public DerbyTest {
protected:
    // Each part carries the same `jointDamage`, so the number of breaks needed follows from
    // `health`: 100 with 25 a joint takes four. With `parts` at 0 there is nothing to break, and a
    // test calls carDamaged() itself.
    void Build(int health, int jointDamage, int parts) {
        car = Car();
        car->name = "Opponent";
        controller = car->AddComponent<vehicle::CarController>();
        driver = car->AddComponent<vehicle::AIDriver>();
        chase = car->AddComponent<ChaseDamageManager>();
        chase->totalHealthValue = health;
        canvas = GameObject::Create("OpponentHealthCanvas");
        bar = GameObject::Create("OpponentHealth", &canvas->transform())->AddComponent<Slider>();
        bar->value = 1.0f;
        chase->healthSlider = bar;
        chase->Canvas = canvas;
        smoke = GameObject::Create("WreckSmoke");
        chase->Smoke = smoke;
        for (int i = 0; i < parts; ++i) {
            GameObject* part = GameObject::Create("Part" + std::to_string(i));
            // Parts sit in a row 1 m apart, from x = -1.5, and being 0.4 m wide they do not touch
            // each other. Their undersides are at 2.8 - 0.2 = 2.6 m, just above the car's top at
            // 2.5 m, so the joint alone holds them.
            part->transform().SetLocalPosition(Vector3(-1.5f + 1.0f * static_cast<float>(i), 2.8f, 0.0f));
            part->AddComponent<BoxCollider>()->SetSize(Vector3(0.4f, 0.4f, 0.4f));
            part->AddComponent<Rigidbody>()->mass = 1.0f;
            auto* joint = part->AddComponent<FixedJoint>();
            joint->connectedBody = car->GetComponent<Rigidbody>();
            // Low enough for the impulse in Break() to snap the joint, yet it has to hold while
            // the scene settles, or health would be lost before a test begins.
            joint->breakForce = 60.0f;
            auto* joints = part->AddComponent<ChaseJointsManager>();
            joints->carDamage = chase;
            joints->jointDamageValue = jointDamage;
            parts_.push_back(part);
        }
        player = GameObject::Create("PlayerCar");
        player->transform().SetLocalPosition(Vector3(10.0f, 2.0f, 0.0f));
        player->AddComponent<BoxCollider>()->SetSize(Vector3(2.0f, 1.0f, 4.0f));
        player->AddComponent<Rigidbody>()->isKinematic = true;
        player->AddComponent<vehicle::CarController>()->MakeActiveVehicle();
        // Keeps the time of the first step that finds the car dead. The test for a negative
        // `wreckedAt` stops later steps from moving it, which would push every RunToAfterWreck()
        // target forward.
        OnEachStep([this] {
            if (chase->isDead && wreckedAt < 0.0) wreckedAt = Time::timeAsDouble();
        });
        // Lets the components start before a test touches them; the smoke, for one, is active when
        // created and is hidden by the time this returns.
        rt->RunFor(0.3);
    }

    // Knocks part `i` off and runs until its joint has broken.
    void Break(int i) {
        // An upward impulse of 20 on a 1 kg part would give it 20 m/s if it were free, and the
        // joint has to take that up. Upward also carries the part away from the car's roof.
        parts_[static_cast<std::size_t>(i)]->GetComponent<Rigidbody>()->AddForce(Vector3(0.0f, 20.0f, 0.0f),
                                                                                 ForceMode::Impulse);
        FixedSteps(3);
        // A broken joint is removed from its object, so its absence is the proof of the break. A
        // fatal assertion leaves just this helper; the calling test carries on.
        ASSERT_EQ(parts_[static_cast<std::size_t>(i)]->GetComponent<FixedJoint>(), nullptr) << "part " << i;
    }

    // Runs frames until `seconds` of scaled time have passed since the wreck.
    void RunToAfterWreck(double seconds) {
        // Without a wreck `wreckedAt` is still -1, and the loop below would stop a second early
        // against a moment that never was. The loop runs whole frames, so it may end up to a frame
        // past the target; the tests leave a margin around each deadline for that.
        ASSERT_GE(wreckedAt, 0.0);
        while (Time::timeAsDouble() < wreckedAt + seconds) rt->Step();
    }

    // Looks the car up by name instead of using `player`, which must not be followed once the
    // object has been destroyed.
    bool PlayerPresent() const { return GameObject::Find("PlayerCar") != nullptr; }

    GameObject* car = nullptr;
    vehicle::CarController* controller = nullptr;
    vehicle::AIDriver* driver = nullptr;
    ChaseDamageManager* chase = nullptr;
    GameObject* canvas = nullptr;
    Slider* bar = nullptr;
    GameObject* smoke = nullptr;
    GameObject* player = nullptr;
    // Negative until the car is wrecked.
    double wreckedAt = -1.0;
    std::vector<GameObject*> parts_;
};

// One run of breaks. Build() is given `breaks` as its number of parts, and both vectors need an
// entry for each break, since the test indexes them without a bounds check.
struct HealthCase {
    const char* name;
    int health;
    int jointDamage;
    int breaks;
    std::vector<int> healthAfter;  // after each break
    std::vector<float> barAfter;   // the bar's value after each break (kept in its 0..1 range)
    int wreckedAtBreak;            // 1-based
};

void PrintTo(const HealthCase& c, std::ostream* os) {
    *os << c.name;
}

class ChaseHealthTest : public ChaseDamageTest, public ::testing::WithParamInterface<HealthCase> {};

// Plays one row break by break. `isDead` and `flag` are expected to be opposites throughout: in
// FourQuarters, break 3 leaves 25 health with `flag` true, and break 4 leaves 0 with `isDead`
// true.
TEST_P(ChaseHealthTest, EachBrokenJointTakesItsDamageAndTheLastWrecksTheCarOnce) {
    const HealthCase& c = GetParam();
    LogCapture log;
    Build(c.health, c.jointDamage, c.breaks);
    EXPECT_FALSE(smoke->activeSelf()) << "the smoke is hidden when the car starts";
    for (int i = 0; i < c.breaks; ++i) {
        Break(i);
        EXPECT_EQ(chase->totalHealthValue, c.healthAfter[static_cast<std::size_t>(i)]) << "break " << i + 1;
        EXPECT_FLOAT_EQ(bar->value, c.barAfter[static_cast<std::size_t>(i)]) << "break " << i + 1;
        const bool wrecked = i + 1 >= c.wreckedAtBreak;
        EXPECT_EQ(chase->isDead, wrecked) << "break " << i + 1;
        EXPECT_EQ(chase->flag, !wrecked) << "break " << i + 1;
    }
    // Counted over the whole run, so in the row with a fifth break this shows that damage to a
    // wreck does not announce the death again.
    EXPECT_EQ(log.Count("Car is Dead Nowwwwwwwwwww........."), 1);
    EXPECT_EQ(log.CountErrors(), 0);
}

// The bar shows health as a fraction of the starting 100, so 75 left reads 0.75. The health itself
// has no floor at zero: 100 - 150 gives -50 while the bar stops at 0.
INSTANTIATE_TEST_SUITE_P(
    Breaks, ChaseHealthTest,
    ::testing::Values(HealthCase{"FourQuarters", 100, 25, 4, {75, 50, 25, 0}, {0.75f, 0.5f, 0.25f, 0.0f}, 4},
                      // -0.5 is asked of the bar, which keeps to its range.
                      HealthCase{"OneBigBlow", 100, 150, 1, {-50}, {0.0f}, 1},
                      // Parts go on breaking off the wreck: the health falls, nothing starts again.
                      HealthCase{"FifthBreakAfterTheWreck",
                                 100,
                                 25,
                                 5,
                                 {75, 50, 25, 0, -25},
                                 {0.75f, 0.5f, 0.25f, 0.0f, 0.0f},
                                 4}),
    [](const auto& info) { return std::string(info.param.name); });

// Breaks the fifth part while the first sequence is half played, when a restart would show up as a
// fresh LevelCompletedNow.
TEST_F(ChaseDamageTest, AFifthBreakAfterTheWreckSchedulesNothing) {
    Build(100, 25, 5);
    for (int i = 0; i < 4; ++i) Break(i);
    rt->RunFor(1.5);  // LevelCompletedNow has run; ShowDeadCar and LevelCompleted are pending
    ASSERT_TRUE(rt->HasInvoke(*chase, "ShowDeadCar"));
    ASSERT_TRUE(rt->HasInvoke(*chase, "LevelCompleted"));
    // Has to be gone before the fifth break, otherwise finding it absent afterwards would prove
    // nothing about that break.
    ASSERT_FALSE(rt->HasInvoke(*chase, "LevelCompletedNow"));
    Break(4);
    EXPECT_FALSE(rt->HasInvoke(*chase, "LevelCompletedNow")) << "no second sequence";
    RunToAfterWreck(7.0);
    // An empty name asks about any pending call on the component, so by seven seconds the whole
    // sequence must have run out.
    EXPECT_FALSE(rt->HasInvoke(*chase, std::nullopt));
    EXPECT_TRUE(smoke->activeSelf());
}

// Brackets each deadline with a check shortly before and shortly after: 4.9 and 5.05 for the
// smoke, the driver, the engine and the canvas, then 5.9 and 6.1 for the player's car.
TEST_F(ChaseDamageTest, TheWreckSmokesAtFiveSecondsAndThePlayerLeavesAtSix) {
    Build(100, 50, 2);
    Break(0);
    Break(1);
    ASSERT_TRUE(chase->isDead);
    RunToAfterWreck(4.9);
    EXPECT_FALSE(smoke->activeSelf());
    EXPECT_TRUE(driver->enabled());
    EXPECT_TRUE(controller->engineRunning);
    EXPECT_TRUE(canvas->activeSelf());
    RunToAfterWreck(5.05);
    EXPECT_TRUE(smoke->activeSelf());
    EXPECT_FALSE(driver->enabled());
    EXPECT_FALSE(controller->engineRunning);
    EXPECT_EQ(controller->speed, 0.0f);
    EXPECT_FALSE(canvas->activeSelf());
    RunToAfterWreck(5.9);
    EXPECT_TRUE(PlayerPresent());
    RunToAfterWreck(6.1);
    EXPECT_FALSE(PlayerPresent());
    EXPECT_NE(GameObject::Find("Opponent"), nullptr) << "the wreck stays";
}

// A pause (time scale 0.01) in the middle of the wreck holds the sequence; resuming plays it on.
TEST_F(ChaseDamageTest, APauseDuringTheWreckStretchesItsDelays) {
    // A single joint worth the full 100 health wrecks the car at the first break.
    Build(100, 100, 1);
    Break(0);
    RunToAfterWreck(2.0);
    Time::SetTimeScale(0.01f);
    // The wait is measured in unscaled time, because scaled time barely moves here. Afterwards the
    // sequence stands at about 2.0 + 20 x 0.01 = 2.2 s, well short of the smoke at 5; delays
    // counted in real time would have ended long before.
    const float before = Time::unscaledTime();
    while (Time::unscaledTime() < before + 20.0f) rt->Step();
    EXPECT_FALSE(smoke->activeSelf()) << "20 s of pause is 0.2 s of game time";
    EXPECT_TRUE(PlayerPresent());
    // The remaining checks go back to scaled time since the wreck, so the pause adds only its 0.2
    // s to that count.
    Time::SetTimeScale(1.0f);
    RunToAfterWreck(5.1);
    EXPECT_TRUE(smoke->activeSelf());
    RunToAfterWreck(6.1);
    EXPECT_FALSE(PlayerPresent());
}

TEST_F(ChaseDamageTest, AJointWithNoCarToTellIsLoggedNotCounted) {
    Build(100, 25, 1);
    // Cleared after Build(), so the joint started with a car and loses it before the break. The
    // break must then name the part and the lost damage in the log and leave the health at 100.
    parts_[0]->GetComponent<ChaseJointsManager>()->carDamage.reset();
    LogCapture log;
    Break(0);
    EXPECT_EQ(chase->totalHealthValue, 100);
    EXPECT_EQ(log.Count("ChaseJointsManager on Part0 has no car to take 25 health from"), 1);
}

// The first blow still fits: 100 - 2147483647 = -2147483547. The second would pass the lowest int,
// and wrapping round would give 102, a car with health again; the result has to stop at the
// minimum instead.
TEST_F(ChaseDamageTest, BlowsBeyondTheRangeOfTheHealthSaturate) {
    Build(100, 0, 0);
    chase->carDamaged(std::numeric_limits<int>::max());
    chase->carDamaged(std::numeric_limits<int>::max());
    EXPECT_EQ(chase->totalHealthValue, std::numeric_limits<int>::min()) << "not wrapped round to a live car";
    EXPECT_TRUE(chase->isDead);
}

// The joint's damage is 0, so any change in health would have to come from the mirror.
TEST_F(ChaseDamageTest, AMirrorTakesItsBrokenLookOnceWhenItsJointBreaksAndLeavesTheHealth) {
    Build(100, 0, 1);
    auto* renderer = parts_[0]->AddComponent<zunk::PartRenderer>();
    // Set before the step below, in which the mirror starts and records this material as
    // `initialMat`.
    renderer->sharedMaterial = "MirrorGlass";
    auto* mirror = parts_[0]->AddComponent<zunk::ChaseMirrorBreak>();
    mirror->brokenMaterial = "MirrorCracked";
    rt->Step();
    EXPECT_EQ(mirror->initialMat, "MirrorGlass");
    LogCapture log;
    Break(0);
    // A second shatter after the one caused by the break; `shattered` has to make it do nothing,
    // so the score line is logged once.
    mirror->Shatter();
    EXPECT_TRUE(mirror->shattered);
    EXPECT_EQ(renderer->sharedMaterial, "MirrorCracked");
    EXPECT_EQ(log.Count("Increasing Shatter Score Here"), 1);
    EXPECT_EQ(chase->totalHealthValue, 100);
}

// An empty `damage` means the strength is refused.
struct StrengthCase {
    float strength;
    std::optional<int> damage;
};

// Halves round up and not to the even number: 25 x 0.5 = 12.5 gives 13, and 25 x 0.1 = 2.5 gives
// 3. A strength must be above 0 and at most 10, so 10 passes with 250 while 10.5 is refused.
TEST(ScaledJointDamage, FiniteStrengthsInRangeScaleAndOthersAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const StrengthCase cases[] = {{1.0f, 25},           {2.0f, 50},
                                  {0.5f, 13},           {0.1f, 3},
                                  {10.0f, 250},         {nan, std::nullopt},
                                  {inf, std::nullopt},  {-inf, std::nullopt},
                                  {0.0f, std::nullopt}, {-1.0f, std::nullopt},
                                  {10.5f, std::nullopt}};
    for (const StrengthCase& c : cases) {
        LogCapture log;
        EXPECT_EQ(zunk::ScaledJointDamage(25, c.strength, "DamageValue"), c.damage) << c.strength;
        // A refusal is logged exactly once, and an accepted strength logs no error.
        EXPECT_EQ(log.CountErrors(), c.damage ? 0 : 1) << c.strength;
        if (!c.damage) {
            EXPECT_TRUE(log.Contains("DamageValue: damage strength")) << c.strength;
        }
    }
}

}  // namespace
