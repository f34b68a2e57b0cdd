/*
 * Makes the Bullet constraint that locks both movement and rotation between two bodies at the
 * given frames; it has no settings of its own to reflect or update.
 */
#include "platform/physics/FixedJoint.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/GameObject.h"

namespace engine {

ENGINE_REFLECT(FixedJoint) {}

std::unique_ptr<btTypedConstraint> FixedJoint::CreateConstraint(btRigidBody& own, btRigidBody& connected,
                                                                const btTransform& frameInOwn,
                                                                const btTransform& frameInConnected) {
    return std::make_unique<btFixedConstraint>(own, connected, frameInOwn, frameInConnected);
}

}  // namespace engine
