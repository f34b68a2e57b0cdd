#include "platform/render/FollowTargetCamera.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace engine {
namespace {

float Blend(float damping, float dt) {
    return damping <= 0.0f ? 1.0f : 1.0f - std::exp(-damping * dt);
}

// The target's heading about the vertical axis, in degrees; a target pointing straight up or
// down keeps the previous heading.
float HeadingOf(const Transform& t, float previous) {
    const Vector3 f = t.forward();
    if (f.x * f.x + f.z * f.z < 1e-8f) return previous;
    return glm::degrees(std::atan2(f.x, f.z));
}

}  // namespace

void FollowTargetCamera::LateUpdate() {
    const float dt = Time::deltaTime();
    if (target.get() != followed_) {
        Snap();
        return;
    }
    Follow(Blend(positionDamping, dt), Blend(headingDamping, dt));
}

void FollowTargetCamera::Snap() {
    followed_ = target.get();
    if (!followed_) return;
    headingDeg_ = HeadingOf(*followed_, headingDeg_);
    Follow(1.0f, 1.0f);
}

void FollowTargetCamera::Follow(float blendPosition, float blendHeading) {
    const Transform* t = target.get();
    if (!t) {
        followed_ = nullptr;
        return;
    }
    const float wanted = HeadingOf(*t, headingDeg_);
    const float turn = std::remainder(wanted - headingDeg_, 360.0f);  // the short way round
    headingDeg_ += turn * blendHeading;
    const float heading = glm::radians(headingDeg_);
    const Vector3 behind(-std::sin(heading), 0.0f, -std::cos(heading));
    const Vector3 focus = t->position() + Vector3(0.0f, lookAtHeight, 0.0f);
    const Vector3 place = t->position() + behind * distance + Vector3(0.0f, height, 0.0f);
    Transform& self = transform();
    const Vector3 position = glm::mix(self.position(), place, blendPosition);
    self.SetPosition(position);
    const Vector3 look = focus - position;
    if (glm::dot(look, look) > 1e-8f)
        self.SetRotation(glm::quatLookAtLH(glm::normalize(look), Vector3(0.0f, 1.0f, 0.0f)));
}

ENGINE_REFLECT(FollowTargetCamera) {
    ENGINE_FIELD(target);
    ENGINE_FIELD(distance);
    ENGINE_FIELD(height);
    ENGINE_FIELD(lookAtHeight);
    ENGINE_FIELD(positionDamping);
    ENGINE_FIELD(headingDamping);
    ENGINE_METHOD(Snap);
}

}  // namespace engine
