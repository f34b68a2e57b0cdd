/*
 * Builds a Bullet hinge and keeps its limits in step with useLimits and limits, public fields that
 * code can write without a setter. ApplyLimits remembers the values it was given, and
 * UpdateConstraint applies them again only when the fields differ from those. Angles are in
 * degrees on this side and in radians in Bullet, so they are converted at each crossing.
 */
#include "platform/physics/HingeJoint.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "platform/core/GameObject.h"
#include "platform/services/Log.h"

namespace engine {

ENGINE_REFLECT(HingeJoint) {
    ENGINE_FIELD(useLimits);
    ENGINE_FIELD(limits);
    ENGINE_METHOD(angle);
    ENGINE_METHOD(velocity);
}

namespace {
constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;
}  // namespace

std::unique_ptr<btTypedConstraint> HingeJoint::CreateConstraint(btRigidBody& own, btRigidBody& connected,
                                                                const btTransform& frameInOwn,
                                                                const btTransform& frameInConnected) {
    // Without a reference frame on the own body, Bullet's hinge angle is the own body's turn
    // relative to the connected one.
    auto hinge = std::make_unique<btHingeConstraint>(own, connected, frameInOwn, frameInConnected, false);
    ApplyLimits(*hinge);
    return hinge;
}

void HingeJoint::UpdateConstraint(btTypedConstraint& constraint) {
    if (useLimits != appliedUseLimits_ || !(limits == appliedLimits_))
        ApplyLimits(static_cast<btHingeConstraint&>(constraint));
}

void HingeJoint::ApplyLimits(btHingeConstraint& hinge) {
    // Recorded as written, before any correction or early return. Limits of (30, -10) therefore
    // compare equal on the next update, and the swap warning is not repeated.
    appliedUseLimits_ = useLimits;
    appliedLimits_ = limits;
    if (!useLimits) {
        hinge.setLimit(1.0f, -1.0f);  // a lower bound above the upper one frees the hinge
        return;
    }
    float low = limits.min;
    float high = limits.max;
    if (!std::isfinite(low) || !std::isfinite(high)) {
        Log::Error("HingeJoint on " + name() + ": limits " + FieldCodec<JointLimits>::ToText(limits) +
                   " are not finite; the hinge turns freely");
        hinge.setLimit(1.0f, -1.0f);
        return;
    }
    if (low > high) {
        Log::Warning("HingeJoint on " + name() + ": limits " + FieldCodec<JointLimits>::ToText(limits) +
                     " run backwards; they are swapped");
        // Only the local copies are swapped; the public field keeps what was written.
        std::swap(low, high);
    }
    // Limits of (200, -90) arrive here as -90 and 200 and end as -90 and 180.
    low = std::clamp(low, -180.0f, 180.0f);
    high = std::clamp(high, -180.0f, 180.0f);
    // Bullet reads an empty range as no limit at all.
    if (high - low < 0.01f) high = low + 0.01f;
    // Equal limits such as (30, 30) get here as 30 to 30.01 degrees, which holds the hinge almost
    // still.
    hinge.setLimit(low * kDegToRad, high * kDegToRad);
}

float HingeJoint::angle() const {
    // The cast holds because CreateConstraint makes nothing but btHingeConstraint; a null pointer
    // stays null through it.
    auto* hinge = static_cast<btHingeConstraint*>(constraint());
    return hinge ? hinge->getHingeAngle() * kRadToDeg : 0.0f;
}

float HingeJoint::velocity() const {
    auto* hinge = static_cast<btHingeConstraint*>(constraint());
    if (!hinge) return 0.0f;
    const btRigidBody& a = hinge->getRigidBodyA();
    const btRigidBody& b = hinge->getRigidBodyB();
    // The hinge axis is the z column of its frame, turned here from the own body's space into the
    // world, where the angular velocities are given.
    btVector3 axis = a.getWorldTransform().getBasis() * hinge->getAFrame().getBasis().getColumn(2);
    // Body A is the joint's own body, as passed in CreateConstraint, so the rate is own minus
    // connected.
    return (a.getAngularVelocity() - b.getAngularVelocity()).dot(axis) * kRadToDeg;
}

}  // namespace engine
