#include "platform/render/FollowTargetCamera.h"

#include <cmath>
#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/core/PoseStamp.h"
#include "platform/core/Time.h"

namespace engine {
namespace {

float Blend(float damping, float dt) {
    return damping <= 0.0f ? 1.0f : 1.0f - std::exp(-damping * dt);
}

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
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
    // The frame length rarely changes: the blends are worked out again only when it or a damping does.
    const float key[] = {dt, positionDamping, headingDamping};
    if (!SameBits(key, blendKey_)) {
        std::memcpy(blendKey_, key, sizeof key);
        blendPosition_ = Blend(positionDamping, dt);
        blendHeading_ = Blend(headingDamping, dt);
    }
    Follow(blendPosition_, blendHeading_);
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
    // A target that did not move since the last look keeps its position and heading.
    Transform& self = transform();
    const PoseStamp selfBefore(self);
    const float key[] = {blendPosition, blendHeading, distance, height, lookAtHeight, headingDeg_};
    const bool targetSame = targetStamp_.Holds(*t) && targetHeadingKnown_;
    // The last look changed nothing and nothing it reads changed since: it would change nothing again.
    if (atRest_ && targetSame && restStamp_.Holds(self) && SameBits(key, restKey_)) return;
    atRest_ = false;
    if (!targetSame) {
        targetStamp_ = PoseStamp(*t);
        targetPosition_ = t->position();
        const Vector3 f = t->forward();
        targetHeadingKnown_ = f.x * f.x + f.z * f.z >= 1e-8f;
        if (targetHeadingKnown_) targetHeadingDeg_ = glm::degrees(std::atan2(f.x, f.z));
    }
    const float wanted = targetHeadingKnown_ ? targetHeadingDeg_ : headingDeg_;
    // The short way round; within half a turn the remainder is the difference itself, exactly.
    const float difference = wanted - headingDeg_;
    const float turn = std::abs(difference) <= 180.0f ? difference : std::remainder(difference, 360.0f);
    headingDeg_ += turn * blendHeading;
    if (!behindKnown_ || !SameBits(behindHeadingDeg_, headingDeg_)) {
        const float heading = glm::radians(headingDeg_);
        behind_ = Vector3(-std::sin(heading), 0.0f, -std::cos(heading));
        behindHeadingDeg_ = headingDeg_;
        behindKnown_ = true;
    }
    const Vector3 behind = behind_;
    const Vector3 focus = targetPosition_ + Vector3(0.0f, lookAtHeight, 0.0f);
    const Vector3 place = targetPosition_ + behind * distance + Vector3(0.0f, height, 0.0f);
    const Vector3 position = glm::mix(self.position(), place, blendPosition);
    self.SetPosition(position);
    const Vector3 look = focus - position;
    if (!(glm::dot(look, look) > 1e-8f)) return;
    if (!SameBits(look, lookedAlong_)) {
        lookedAlong_ = look;
        lookRotation_ = glm::quatLookAtLH(glm::normalize(look), Vector3(0.0f, 1.0f, 0.0f));
    }
    self.SetRotation(lookRotation_);
    const PoseStamp selfAfter(self);
    if (selfAfter == selfBefore && SameBits(key[5], headingDeg_)) {
        atRest_ = true;
        restStamp_ = selfAfter;
        std::memcpy(restKey_, key, sizeof key);
    }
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
