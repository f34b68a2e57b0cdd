#pragma once
#include "platform/core/FieldCodec.h"
#include "platform/physics/Joint.h"

class btHingeConstraint;

namespace engine {

// Angles in degrees, within -180..180; the text form is "(min, max)".
struct JointLimits {
    float min = 0.0f;
    float max = 0.0f;
    friend bool operator==(const JointLimits&, const JointLimits&) = default;
};

template <>
struct FieldCodec<JointLimits> {
    static std::string ToText(const JointLimits& v) { return ToString(Vector2(v.min, v.max)); }
    static bool FromText(std::string_view text, JointLimits& out) {
        auto value = ParseVector2(text);
        if (!value) return false;
        out = JointLimits{value->x, value->y};
        return true;
    }
};

// Lets its body turn about `axis` through `anchor` relative to the connected body.
class HingeJoint final : public Joint {
    ENGINE_COMPONENT(HingeJoint, Joint)
public:
    bool useLimits = false;
    JointLimits limits;

    // The turn of the joint's body relative to the connected body about the axis, in degrees,
    // and its rate in degrees per second; 0 while the joint is not in the world.
    float angle() const;
    float velocity() const;

protected:
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& own, btRigidBody& connected,
                                                        const btTransform& frameInOwn,
                                                        const btTransform& frameInConnected) override;
    void UpdateConstraint(btTypedConstraint& constraint) override;

private:
    void ApplyLimits(btHingeConstraint& hinge);

    bool appliedUseLimits_ = false;
    JointLimits appliedLimits_;
};

}  // namespace engine
