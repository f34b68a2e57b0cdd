#pragma once
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Event.h"

namespace zunk {

// A relay on a level object: a trigger entry or contact by an object with comparingTag fires
// the scene's listeners, then the relay rests for 3 s (or removes itself).
class CollisionAndTriggerHandler : public engine::Component {
    ENGINE_COMPONENT(CollisionAndTriggerHandler, engine::Component)
public:
    static constexpr float kRearmDelay = 3.0f;  // s of scaled time

    std::string comparingTag = "PlayerCar";
    bool isCollisionToBeCalled = false;
    bool isDestroyAfterCollision = false;
    engine::Event<> collisionCallBack;
    bool isTriggerToBeCalled = false;
    bool isDestroyAfterTrigger = false;
    engine::Event<> triggerCallBack;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // Delayed-call targets that re-arm the relay.
    void resetTriggerBool();
    void resetColliderBool();
};

}  // namespace zunk
