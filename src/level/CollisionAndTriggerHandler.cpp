/*
 * Passes trigger entries and collisions with a chosen tag on to scene listeners. The two paths
 * have separate flags, so one can rest while the other stays armed, and each must be armed in the
 * scene because both flags default to false.
 */
#include "level/CollisionAndTriggerHandler.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/services/Log.h"

namespace zunk {

// The event lists are bound in the scene (persistent listeners), not set as text.
ENGINE_REFLECT(CollisionAndTriggerHandler) {
    ENGINE_FIELD(comparingTag);
    ENGINE_FIELD(isCollisionToBeCalled);
    ENGINE_FIELD(isDestroyAfterCollision);
    ENGINE_FIELD(isTriggerToBeCalled);
    ENGINE_FIELD(isDestroyAfterTrigger);
    ENGINE_METHOD(resetTriggerBool);
    ENGINE_METHOD(resetColliderBool);
}

void CollisionAndTriggerHandler::OnTriggerEnter(engine::Collider& other) {
    if (!isTriggerToBeCalled || !other.CompareTag(comparingTag)) return;
    engine::Log::Info("Trigger Called");
    // Disarmed before the listeners run, so another entry they cause is ignored.
    isTriggerToBeCalled = false;
    Invoke("resetTriggerBool", kRearmDelay);
    triggerCallBack.Invoke();
    // Removes this component only; the object it sits on remains.
    if (isDestroyAfterTrigger) engine::Destroy(this);
}

void CollisionAndTriggerHandler::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject.get();
    if (!isCollisionToBeCalled || !other || !other->CompareTag(comparingTag)) return;
    engine::Log::Info("Collision called");
    isCollisionToBeCalled = false;
    collisionCallBack.Invoke();
    Invoke("resetColliderBool", kRearmDelay);
    if (isDestroyAfterCollision) engine::Destroy(this);
}

// Invoke refers to this method by its name as text, so a rename must change that string too.
void CollisionAndTriggerHandler::resetTriggerBool() {
    isTriggerToBeCalled = true;
}

void CollisionAndTriggerHandler::resetColliderBool() {
    isCollisionToBeCalled = true;
}

}  // namespace zunk
