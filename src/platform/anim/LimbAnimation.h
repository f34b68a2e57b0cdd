#pragma once
#include <array>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace engine {

// The idle variants a figure can play while it does not walk.
ENGINE_ENUM(IdleMotion, int, Breathe = 0, LookAround = 1, Wave = 2)

// Moves a jointed figure after the parameters of an animator: while the bool `walkParameter` is
// set the figure turns by `walkTurnDeg`, walks forward and swings its arms and legs; otherwise it
// plays the idle variant the integer `idleParameter` names. Limbs pivot at their object's origin
// (a shoulder, a hip), so each limb's renderer hangs below it. Missing limbs are skipped.
class LimbAnimation : public Component {
    ENGINE_COMPONENT(LimbAnimation, Component)
public:
    Ref<Animator> animator;  // the object's own when left empty
    std::string walkParameter = "Walk";
    std::string idleParameter = "Idle";
    float walkSpeed = 1.2f;       // m per second of scaled time
    float stepsPerSecond = 1.8f;  // full strides
    float swingDeg = 32.0f;       // arm and leg swing either way
    float walkTurnDeg = 0.0f;     // heading change when the walk starts
    float turnDegPerSecond = 360.0f;
    Ref<Transform> body;
    Ref<Transform> head;
    Ref<Transform> leftArm;
    Ref<Transform> rightArm;
    Ref<Transform> leftLeg;
    Ref<Transform> rightLeg;

    void Start() override;
    void Update() override;

    bool walking() const { return walking_; }
    // The idle variant being played; an unknown number plays Breathe.
    IdleMotion idleMotion() const { return idle_; }

private:
    struct Rest {
        Vector3 position{0.0f};
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    enum Limb { kBody, kHead, kLeftArm, kRightArm, kLeftLeg, kRightLeg, kLimbs };

    Transform* LimbAt(int limb) const;
    void Pose(int limb, Vector3 eulerDeg, Vector3 offset = Vector3(0.0f));
    void Walk(float dt);
    void Idle();

    std::array<Rest, kLimbs> rest_{};
    float clock_ = 0.0f;  // s of scaled time the current motion has run
    float turnLeftDeg_ = 0.0f;
    bool walking_ = false;
    IdleMotion idle_ = IdleMotion::Breathe;
    int reportedIdle_ = 0;
    bool idleReported_ = false;
};

}  // namespace engine
