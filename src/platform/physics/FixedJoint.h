#pragma once
#include "platform/physics/Joint.h"

namespace engine {

// Holds its body where it is relative to the connected body.
class FixedJoint final : public Joint {
    ENGINE_COMPONENT(FixedJoint, Joint)
protected:
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& own, btRigidBody& connected,
                                                        const btTransform& frameInOwn,
                                                        const btTransform& frameInConnected) override;
};

}  // namespace engine
