#pragma once
#include "platform/core/GameObject.h"
#include "platform/services/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenParams.h"

namespace engine {

// What a tween animates on its object.
ENGINE_ENUM(TweenChannel, int, Rotation = 0)

// One running tween, a component on the object it animates: it steps in Update on scaled time
// (a paused game freezes it) and ends with its object. Started through the operations below.
class Tween : public Component {
    ENGINE_COMPONENT(Tween, Component)
public:
    TweenChannel channel = TweenChannel::Rotation;
    Vector3 from{0.0f};  // Euler degrees, already unwrapped to the short way round
    Vector3 to{0.0f};
    float time = 1.0f;     // s of scaled time one way takes
    float elapsed = 0.0f;  // s into the current way
    bool islocal = false;
    EaseType easeType = EaseType::linear;
    LoopType looptype = LoopType::none;
    bool forward = true;  // a ping-pong's direction

    // Turns `target` from its rotation now to params "rotation" (Euler degrees, required) over
    // "time" seconds (default 1), in its parent's space with "islocal" (default false, world),
    // shaped by "easeType" (default linear) and repeated by "looptype" (default none). It
    // replaces a rotation tween the object is running. Bad parameters are logged (naming the
    // object) and no tween starts: null.
    static Tween* RotateTo(GameObject& target, const TweenParams& params);
    // Stops every tween of `target`, leaving it where it is.
    static void Stop(GameObject& target);

    void Update() override;

    // The value at the current progress.
    Vector3 ValueNow() const;

private:
    void Apply(const Vector3& value);
};

}  // namespace engine
