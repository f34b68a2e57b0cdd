/*
 * Checks how a LimbAnimation moves a figure built from bare transforms, steered only by the
 * animator's "Walk" bool and "Idle" number. Each test sets those parameters, runs frames and then
 * reads the figure's position and the limbs' rotations. Walking carries the whole figure along its
 * heading, while the idle variants move single limbs in place.
 */
#include "platform/anim/LimbAnimation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/EngineReset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/services/Log.h"

namespace engine {
namespace {

// A figure facing +z with a head and four limbs, its animator holding "Walk" and "Idle".
class LimbAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngineState(ProcessStart::NewDevice);
        figure = GameObject::Create("Figure");
        animator = figure->AddComponent<Animator>();
        animator->AddParameter("Walk", AnimatorParameterType::Bool);
        animator->AddParameter("Idle", AnimatorParameterType::Int);
        motion = figure->AddComponent<LimbAnimation>();
        // At 1 m/s the distance walked in metres equals the seconds run, which the position checks
        // rely on.
        motion->walkSpeed = 1.0f;
        motion->head = &Limb("Head", Vector3(0.0f, 1.6f, 0.0f));
        motion->leftArm = &Limb("LeftArm", Vector3(-0.3f, 1.4f, 0.0f));
        motion->rightArm = &Limb("RightArm", Vector3(0.3f, 1.4f, 0.0f));
        motion->leftLeg = &Limb("LeftLeg", Vector3(-0.1f, 0.8f, 0.0f));
        motion->rightLeg = &Limb("RightLeg", Vector3(0.1f, 0.8f, 0.0f));
    }
    void TearDown() override { ResetEngineState(ProcessStart::NewDevice); }

    // Makes the limb a child of the figure, so its position and rotation are relative to the
    // figure and stay comparable while it walks or turns.
    Transform& Limb(const char* name, Vector3 at) {
        GameObject* go = GameObject::Create(name, &figure->transform());
        go->transform().SetLocalPosition(at);
        return go->transform();
    }
    // Where a limb's tip (0.5 m below its pivot) points, in the figure's space.
    Vector3 Tip(const Ref<Transform>& limb) const {
        // A hanging limb gives (0, -0.5, 0) and one raised straight up gives y = 0.5. So y above
        // 0.25 means more than 120 degrees from hanging, and y below -0.45 means within about 26
        // degrees of it.
        return limb->localRotation() * Vector3(0.0f, -0.5f, 0.0f);
    }
    // Adding 0.5 rounds to the nearest frame; a product such as 1.9 * 60 that falls just under 114
    // would otherwise lose a frame in the cast.
    void Seconds(double s) { rt.RunFrames(static_cast<int>(s * 60.0 + 0.5)); }

    Runtime rt;
    GameObject* figure = nullptr;
    Animator* animator = nullptr;
    LimbAnimation* motion = nullptr;
};

TEST_F(LimbAnimationTest, WhileTheBoolIsSetTheFigureWalksForwardSwingingItsLimbs) {
    Seconds(0.5);
    EXPECT_FALSE(motion->walking());
    EXPECT_EQ(figure->transform().position(), Vector3(0.0f)) << "idle figures stay put";

    animator->SetBool("Walk", true);
    Seconds(0.1);  // a fifth of a stride into the walk, the swing near its widest
    EXPECT_TRUE(motion->walking());
    // The product is negative only when the two tips lie on opposite sides, whichever leg leads; a
    // leg hanging straight would fail the check too.
    EXPECT_LT(Tip(motion->leftLeg).z * Tip(motion->rightLeg).z, 0.0f) << "one leg forward, one back";
    EXPECT_LT(Tip(motion->leftLeg).z * Tip(motion->leftArm).z, 0.0f) << "each arm swings against its leg";
    Seconds(1.9);
    // 0.1 s and 1.9 s make 2 s of walking, so 2 m; the tolerance of 0.05 m is three frames' worth.
    EXPECT_NEAR(figure->transform().position().z, 2.0f, 0.05f) << "1 m/s along its heading";

    animator->SetBool("Walk", false);
    Seconds(1.0);
    EXPECT_FALSE(motion->walking());
    EXPECT_NEAR(figure->transform().position().z, 2.0f, 0.05f) << "it stops where it is";
    EXPECT_NEAR(Tip(motion->leftLeg).z, 0.0f, 1e-4f) << "the legs stand straight again";
}

TEST_F(LimbAnimationTest, TheWalkStartsWithATurnOfItsHeading) {
    motion->walkTurnDeg = 90.0f;
    motion->turnDegPerSecond = 180.0f;
    animator->SetBool("Walk", true);
    Seconds(2.0);
    // The turn of 90 degrees at 180 per second takes 0.5 s and brings the heading from +z to +x.
    // The remaining 1.5 s of walking that way carry x well past 1 m.
    const Vector3 heading = figure->transform().forward();
    EXPECT_NEAR(heading.x, 1.0f, 1e-3f) << "turned a quarter about its up axis, and no further";
    EXPECT_GT(figure->transform().position().x, 1.0f) << "walking the new way";
}

TEST_F(LimbAnimationTest, TheIdleNumberPicksTheVariantAndAnUnknownOneBreathesWithOneWarning) {
    struct Case {
        int number;
        IdleMotion expected;
    };
    const Case cases[] = {{0, IdleMotion::Breathe},
                          {1, IdleMotion::LookAround},
                          {2, IdleMotion::Wave},
                          {7, IdleMotion::Breathe},
                          {-1, IdleMotion::Breathe}};
    for (const Case& c : cases) {
        // A new capture for each case keeps the counts apart. The number stays set for 60 frames,
        // so a count of 1 also proves that the warning is not repeated every frame.
        LogCapture log;
        animator->SetInteger("Idle", c.number);
        Seconds(1.0);
        EXPECT_EQ(motion->idleMotion(), c.expected) << c.number;
        // Number 0 is the real breathing variant and logs nothing; 7 and -1 only fall back to it,
        // and each logs one warning.
        EXPECT_EQ(log.Count("no idle variant"), c.expected == IdleMotion::Breathe && c.number != 0 ? 1 : 0)
            << c.number;
    }
}

TEST_F(LimbAnimationTest, EachIdleVariantMovesItsOwnLimb) {
    animator->SetInteger("Idle", 2);
    Seconds(1.0);
    EXPECT_GT(Tip(motion->rightArm).y, 0.25f) << "the waving arm is raised";
    EXPECT_LT(Tip(motion->leftArm).y, -0.45f) << "the other hangs";

    animator->SetInteger("Idle", 1);
    float widestDeg = 0.0f;
    for (int frame = 0; frame < 240; ++frame) {  // a whole look-around sway
        rt.Step();
        const float yaw = motion->head->localEulerAngles().y;
        // Yaw is read as 0 to 360, so a turn of 40 degrees to the other side reads 320; taking the
        // smaller of 320 and 40 measures both sides alike.
        widestDeg = std::max(widestDeg, std::min(yaw, 360.0f - yaw));
    }
    EXPECT_GT(widestDeg, 30.0f) << "the head turns aside";
    EXPECT_LT(Tip(motion->rightArm).y, -0.45f) << "the arm is down again";
}

TEST_F(LimbAnimationTest, WithoutAnAnimatorOrLimbsTheFigureStandsIdle) {
    GameObject* bare = GameObject::Create("Bare");
    // Neither an animator nor any limb is assigned, so the half second of updates must cope with
    // every reference being null.
    auto* lonely = bare->AddComponent<LimbAnimation>();
    Seconds(0.5);
    EXPECT_FALSE(lonely->walking());
    EXPECT_EQ(lonely->idleMotion(), IdleMotion::Breathe);
    EXPECT_EQ(bare->transform().position(), Vector3(0.0f));
}

}  // namespace
}  // namespace engine
