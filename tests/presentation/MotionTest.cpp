/*
 * Runs the motion components for a known stretch of simulated time and compares the transform with
 * values worked out by hand. Most tests create an object, set the component's public fields, step
 * the runtime and read the rotation, position or scale back. Tolerances allow for a frame of
 * timing difference, while resting states are often compared exactly. Some tests also set the time
 * scale to zero or hide the object to check that motion stops cleanly.
 */
#include <cmath>

#include "PresentationFixture.h"
#include "platform/core/Time.h"
#include "platform/services/Random.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "presentation/BlackOutHandler.h"
#include "presentation/CameraShake.h"
#include "presentation/ImageAlphaHitThreshold.h"
#include "presentation/RotateLoop.h"
#include "presentation/RotationToandFro.h"
#include "presentation/ScaleUpDown.h"
#include "presentation/SmoothLookAtYTarget.h"
#include "presentation/SmoothTarget.h"

using namespace engine;

namespace {

// Euler readings just below zero come back near 360, so 359.8 becomes -0.2 and can be compared
// with 0. It takes off one turn at most, so the input must lie between 0 and 360.
float SignedDegrees(float d) {
    return d > 180.0f ? d - 360.0f : d;
}

TEST_F(PresentationTest, RotationToandFroSwingsTheLocalRotationBackAndForth) {
    GameObject* parent = GameObject::Create("Stand");
    // The turned parent makes local and world rotation differ, so a swing applied in world space
    // would not pass.
    parent->transform().SetEulerAngles(Vector3(0, 90, 0));
    GameObject* flag = GameObject::Create("Flag", &parent->transform());
    auto* swing = flag->AddComponent<zunk::RotationToandFro>();
    swing->Rotation = Vector3(0, 0, 30);
    swing->AnimationTime = 2.0f;
    // The tween is looked up after this frame, once the component has started and added it.
    rt->Step();
    auto* tween = flag->GetComponent<Tween>();
    ASSERT_NE(tween, nullptr);
    EXPECT_TRUE(tween->islocal);
    EXPECT_EQ(tween->easeType, EaseType::easeInOutCubic);
    EXPECT_EQ(tween->looptype, LoopType::pingPong);
    Run(2.0);
    EXPECT_NEAR(SignedDegrees(flag->transform().localEulerAngles().z), 30.0f, 0.5f);
    Run(2.0);
    EXPECT_NEAR(SignedDegrees(flag->transform().localEulerAngles().z), 0.0f, 0.5f);
    // Halfway through the third swing, easeInOutCubic is at one half, so 15 of 30 degrees. The
    // curve is steepest there, about 45 degrees a second or 0.75 a frame, hence the wider
    // tolerance.
    Run(1.0);
    EXPECT_NEAR(SignedDegrees(flag->transform().localEulerAngles().z), 15.0f, 1.5f);
}

TEST_F(PresentationTest, ScaleUpDownBreathesBetweenOneAndOnePointOne) {
    auto* breathe = GameObject::Create("PlayButton")->AddComponent<zunk::ScaleUpDown>();
    // Starting values outside the expected range, so the first sample replaces both.
    float low = 10.0f, high = 0.0f;
    // 240 frames at 60 a second make 4 s, two whole cycles, so both extremes are met and the scale
    // ends back at 1.
    for (int i = 0; i < 240; ++i) {
        rt->Step();
        const float s = breathe->transform().localScale().x;
        low = std::min(low, s);
        high = std::max(high, s);
        EXPECT_EQ(breathe->transform().localScale(), Vector3(s));
    }
    EXPECT_NEAR(low, 1.0f, 1e-3);
    EXPECT_NEAR(high, 1.1f, 1e-3);
    EXPECT_NEAR(Time::time(), 4.0f, 1e-3);
    EXPECT_NEAR(breathe->transform().localScale().x, 1.0f, 1e-3) << "a whole cycle every 2 s";
}

TEST_F(PresentationTest, RotateLoopTurnsAboutItsAxesAtSpeedDegreesASecond) {
    auto* spin = GameObject::Create("CoinIcon")->AddComponent<zunk::RotateLoop>();
    spin->Speed = 90.0f;
    spin->RotateY = true;
    Run(1.0);
    EXPECT_NEAR(spin->transform().eulerAngles().y, 90.0f, 1e-2);
    spin->RotateY = false;
    spin->RotateZ = true;
    Run(1.0);
    // A quarter turn about world z takes up to -x. After the 90 degree yaw, a turn about the
    // object's own z would take up to +z instead and leave x near 0.
    const Vector3 up = spin->transform().rotation() * Vector3(0, 1, 0);
    EXPECT_NEAR(up.x, -1.0f, 1e-3) << "about the world's forward axis";
    Time::SetTimeScale(0.0f);
    const Quaternion held = spin->transform().rotation();
    Run(1.0);
    EXPECT_EQ(spin->transform().rotation(), held);
}

TEST_F(PresentationTest, SmoothTargetAndLookAtFollowWithoutOvershoot) {
    GameObject* spot = GameObject::Create("Spot");
    spot->transform().SetPosition(Vector3(3, 0, 0));
    auto* follow = GameObject::Create("Camera")->AddComponent<zunk::SmoothTarget>();
    follow->speed = 2.0f;
    follow->target = &spot->transform();
    Run(1.0);
    EXPECT_NEAR(follow->transform().position().x, 2.0f, 1e-3);
    // Another 2 m would end at 4, so landing exactly on 3 shows that the step is cut to the
    // distance left.
    Run(1.0);
    EXPECT_EQ(follow->transform().position(), Vector3(3, 0, 0)) << "stops on the target";

    auto* look = GameObject::Create("Driver")->AddComponent<zunk::SmoothLookAtYTarget>();
    // Pitch and roll are set beforehand so that the test can see them left alone.
    look->transform().SetEulerAngles(Vector3(10, 0, 5));
    look->speed = 5.0f;
    Run(0.5);  // no target: nothing moves
    EXPECT_NEAR(look->transform().eulerAngles().y, 0.0f, 1e-3);
    look->target = &spot->transform();
    Run(3.0);
    const Vector3 e = look->transform().eulerAngles();
    EXPECT_NEAR(e.y, 90.0f, 0.5f) << "faces the target on +x";
    EXPECT_NEAR(e.x, 10.0f, 1e-2) << "only the heading turns";
    EXPECT_NEAR(e.z, 5.0f, 1e-2);
}

TEST_F(PresentationTest, CameraShakesAddUpAndDecayBackToRest) {
    auto* shake = GameObject::Create("Main Camera")->AddComponent<zunk::CameraShake>();
    rt->Step();
    shake->ShakeCamera(5, 5);
    // The second call adds to the running shake, 5 + 5 for amount and duration, and does not start
    // a second coroutine.
    shake->ShakeCamera(5, 5);
    EXPECT_TRUE(shake->isRunning);
    EXPECT_EQ(shake->startAmount, 10.0f);
    EXPECT_EQ(shake->startDuration, 10.0f);
    EXPECT_EQ(rt->RunningCoroutineCount(), 1u) << "one shake";
    rt->Step();
    EXPECT_NE(shake->transform().localRotation(), Quaternion(1, 0, 0, 0));
    EXPECT_NEAR(shake->transform().localEulerAngles().z, 0.0f, 1e-3) << "no roll";
    EXPECT_LT(shake->shakeDuration, 10.0f);
    // Added during the shake: the decay starts again from the new totals.
    const float left = shake->shakeDuration;
    shake->ShakeCamera();
    EXPECT_FLOAT_EQ(shake->startDuration, left + 5.0f);
    // Less than 10 s was left and the call added 5, so 15 s outlasts the shake.
    Run(15.0);
    EXPECT_FALSE(shake->isRunning);
    EXPECT_EQ(shake->transform().localRotation(), Quaternion(1, 0, 0, 0));
}

TEST_F(PresentationTest, CameraShakeCutShortByHidingTheCameraCanShakeAgain) {
    GameObject* camera = GameObject::Create("Main Camera");
    auto* shake = camera->AddComponent<zunk::CameraShake>();
    shake->debugMode = true;  // shakes when it starts
    rt->RunFrames(5);
    EXPECT_TRUE(shake->isRunning);
    // Hiding must put the rotation back at once, since the next line looks without stepping a
    // frame.
    camera->SetActive(false);
    EXPECT_EQ(camera->transform().localRotation(), Quaternion(1, 0, 0, 0));
    camera->SetActive(true);
    shake->ShakeCamera(1, 1);
    // Amounts add up while a shake runs, so any remainder of the cut one would make this more than
    // 1.
    EXPECT_EQ(shake->startAmount, 1.0f) << "the cut shake left nothing behind";
    rt->RunFrames(2);
    EXPECT_NE(camera->transform().localRotation(), Quaternion(1, 0, 0, 0));
}

TEST_F(PresentationTest, AlphaThresholdAndBlackOutOnTheirOwnObjects) {
    GameObject* button = GameObject::Create("RoundButton");
    auto* image = button->AddComponent<Image>();
    button->AddComponent<zunk::ImageAlphaHitThreshold>();
    rt->Step();
    EXPECT_EQ(image->alphaHitTestMinimumThreshold, 0.5f);

    GameObject* blackOut = GameObject::Create("BlackOut");
    blackOut->AddComponent<zunk::BlackOutHandler>();
    blackOut->SendMessage("HideBO");
    EXPECT_FALSE(blackOut->activeSelf());
    // Shown again so that the second message has something to hide; both names must reach a
    // handler.
    blackOut->SetActive(true);
    blackOut->SendMessage("HideBlackOUT");
    EXPECT_FALSE(blackOut->activeSelf());
}

}  // namespace
