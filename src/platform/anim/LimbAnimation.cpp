/*
 * Animates a jointed figure in code by posing each limb relative to the rest pose recorded in
 * Start. Each Update reads the animator, restarts the motion clock when walking begins or ends,
 * then runs either Walk or Idle. Both drive the limbs through Pose, as functions of that clock.
 * Start has to run before the first Update, or limbs would be posed around a zero position and
 * identity rotation.
 */
#include "platform/anim/LimbAnimation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/services/Log.h"

namespace engine {

ENGINE_REFLECT(LimbAnimation) {
    ENGINE_FIELD(animator);
    ENGINE_FIELD(walkParameter);
    ENGINE_FIELD(idleParameter);
    ENGINE_FIELD(walkSpeed);
    ENGINE_FIELD(stepsPerSecond);
    ENGINE_FIELD(swingDeg);
    ENGINE_FIELD(walkTurnDeg);
    ENGINE_FIELD(turnDegPerSecond);
    ENGINE_FIELD(body);
    ENGINE_FIELD(head);
    ENGINE_FIELD(leftArm);
    ENGINE_FIELD(rightArm);
    ENGINE_FIELD(leftLeg);
    ENGINE_FIELD(rightLeg);
}

namespace {

constexpr float kTwoPi = 6.2831853f;

float Wave(float clock, float perSecond) {
    return std::sin(kTwoPi * perSecond * clock);
}

}  // namespace

// The array must keep the order of the Limb enum, because the same index also selects the entry in
// rest_.
Transform* LimbAnimation::LimbAt(int limb) const {
    const Ref<Transform>* all[] = {&body, &head, &leftArm, &rightArm, &leftLeg, &rightLeg};
    return all[limb]->get();
}

void LimbAnimation::Start() {
    if (!animator) animator = GetComponent<Animator>();
    for (int limb = 0; limb < kLimbs; ++limb)
        if (Transform* t = LimbAt(limb)) rest_[limb] = Rest{t->localPosition(), t->localRotation()};
}

// Starts from the stored rest pose and not from the current one, so nothing accumulates over
// frames. The rotation applies in the limb's own rest frame, the offset along its parent's axes.
void LimbAnimation::Pose(int limb, Vector3 eulerDeg, Vector3 offset) {
    Transform* t = LimbAt(limb);
    if (!t) return;
    t->SetLocalRotation(rest_[limb].rotation * QuaternionFromEuler(eulerDeg));
    t->SetLocalPosition(rest_[limb].position + offset);
}

void LimbAnimation::Update() {
    Animator* source = animator.get();
    const float dt = Time::deltaTime();
    const bool walk = source && source->GetBool(walkParameter);
    // Zeroing the clock starts the new motion at the sine's zero crossing. The turn is armed once
    // per walk, and stopping early drops whatever is left of it.
    if (walk != walking_) {
        walking_ = walk;
        clock_ = 0.0f;
        turnLeftDeg_ = walk ? walkTurnDeg : 0.0f;
    }
    clock_ += dt;
    if (walking_) {
        Walk(dt);
        return;
    }
    const int wanted = source ? source->GetInteger(idleParameter) : 0;
    idle_ = IdleMotion::Breathe;
    // The range is checked before the cast so that idle_ only holds declared variants. An unknown
    // number such as 3 is logged once, and again only after a different unknown number was
    // reported.
    if (wanted >= 0 && wanted <= static_cast<int>(IdleMotion::Wave)) {
        idle_ = static_cast<IdleMotion>(wanted);
    } else if (!idleReported_ || reportedIdle_ != wanted) {
        idleReported_ = true;
        reportedIdle_ = wanted;
        Log::Warning("LimbAnimation on " + name() + ": no idle variant " + std::to_string(wanted) +
                     "; it breathes");
    }
    Idle();
}

void LimbAnimation::Walk(float dt) {
    if (turnLeftDeg_ != 0.0f) {
        // Capping the step at the remaining angle avoids overshoot: 90 degrees at 360 per second
        // with dt 0.1 goes 36, 36, 18 and ends at exactly 0.
        const float step = std::min(std::abs(turnLeftDeg_), turnDegPerSecond * dt);
        const float signedStep = turnLeftDeg_ > 0.0f ? step : -step;
        transform().Rotate(Vector3(0.0f, signedStep, 0.0f));
        turnLeftDeg_ -= signedStep;
    }
    // Comes after the turn, so the step follows the new heading and the figure walks a curve while
    // turning.
    transform().SetPosition(transform().position() + transform().forward() * (walkSpeed * dt));
    const float swing = swingDeg * Wave(clock_, stepsPerSecond);
    // The absolute value lifts the body twice per stride and never below its rest height.
    const float bob = 0.03f * std::abs(Wave(clock_, stepsPerSecond));
    Pose(kBody, Vector3(4.0f, 0.0f, 0.0f), Vector3(0.0f, bob, 0.0f));
    Pose(kHead, Vector3(0.0f));
    // Each arm swings against the leg on its own side, so the left arm moves with the right leg.
    Pose(kLeftArm, Vector3(-swing, 0.0f, 0.0f));
    Pose(kRightArm, Vector3(swing, 0.0f, 0.0f));
    Pose(kLeftLeg, Vector3(swing, 0.0f, 0.0f));
    Pose(kRightLeg, Vector3(-swing, 0.0f, 0.0f));
}

// Poses all six limbs, including the legs at rest, so nothing from a walk or another variant
// lingers. Changing variant does not restart the clock.
void LimbAnimation::Idle() {
    const float breath = Wave(clock_, 0.3f);
    Pose(kBody, Vector3(0.0f), Vector3(0.0f, 0.012f * breath, 0.0f));
    Pose(kLeftLeg, Vector3(0.0f));
    Pose(kRightLeg, Vector3(0.0f));
    Pose(kLeftArm, Vector3(0.0f, 0.0f, -3.0f * breath));
    switch (idle_) {
        case IdleMotion::Breathe:
            Pose(kHead, Vector3(3.0f * breath, 0.0f, 0.0f));
            Pose(kRightArm, Vector3(0.0f, 0.0f, 3.0f * breath));
            break;
        case IdleMotion::LookAround:
            Pose(kHead, Vector3(0.0f, 40.0f * Wave(clock_, 0.25f), 0.0f));
            Pose(kRightArm, Vector3(0.0f, 0.0f, 3.0f * breath));
            break;
        case IdleMotion::Wave:
            // The arm raised out to the side, the forearm waving from the shoulder.
            Pose(kHead, Vector3(0.0f, 0.0f, 6.0f));
            // Swings between 130 and 170 degrees, one and a half times a second.
            Pose(kRightArm, Vector3(0.0f, 0.0f, 150.0f + 20.0f * Wave(clock_, 1.5f)));
            break;
    }
}

}  // namespace engine
