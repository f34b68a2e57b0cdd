/*
 * Advances the checkpoint chain by one link when the player enters; objects with other tags change
 * nothing.
 */
#include "level/CheckPoint.h"

#include "platform/physics/Collider.h"

namespace zunk {

ENGINE_REFLECT(CheckPoint) {
    ENGINE_FIELD(Next);
}

void CheckPoint::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    gameObject().SetActive(false);
    if (engine::GameObject* next = Next.get()) next->SetActive(true);
}

}  // namespace zunk
