#pragma once
#include "platform/core/Component.h"
#include "platform/core/PoseStamp.h"
#include "platform/services/Math.h"

namespace engine {

// Keeps its object behind and above a target, facing the way the target faces, and looks at it.
// Position and heading follow with exponential smoothing, so bumps and sharp turns swing the view
// gently; the first frame after the target is set snaps into place.
class FollowTargetCamera final : public Component {
    ENGINE_COMPONENT(FollowTargetCamera, Component)
public:
    Ref<Transform> target;
    float distance = 7.0f;         // m behind the target
    float height = 2.8f;           // m above it
    float lookAtHeight = 1.0f;     // m above its origin, the point looked at
    float positionDamping = 5.0f;  // 1/s: how fast the camera closes on its place
    float headingDamping = 3.0f;   // 1/s: how fast it swings behind a turning target

    void LateUpdate() override;
    // Jumps to the resting place behind the target (after a reset or a level start).
    void Snap();

private:
    void Follow(float blendPosition, float blendHeading);
    const Transform* followed_ = nullptr;
    float headingDeg_ = 0.0f;
    // Worked out again only when what they come from changed.
    float blendKey_[3] = {-1.0f, -1.0f, -1.0f};  // the frame length and dampings of the blends
    float blendPosition_ = 1.0f;
    float blendHeading_ = 1.0f;
    PoseStamp targetStamp_;
    Vector3 targetPosition_{0.0f};
    float targetHeadingDeg_ = 0.0f;
    bool targetHeadingKnown_ = false;
    // The way behind the last heading, worked out again only when the heading changed.
    bool behindKnown_ = false;
    float behindHeadingDeg_ = 0.0f;
    Vector3 behind_{0.0f};
    Vector3 lookedAlong_{0.0f};
    Quaternion lookRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    // Set when the last look moved nothing, with what it read: the same look again would not either.
    bool atRest_ = false;
    PoseStamp restStamp_;
    float restKey_[6] = {};
};

}  // namespace engine
