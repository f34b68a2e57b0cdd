#pragma once
#include "platform/core/GameObject.h"

namespace zunk {

// Shows or hides an optional object of a screen; one left unset is skipped.
inline void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.get()) go->SetActive(shown);
}

}  // namespace zunk
