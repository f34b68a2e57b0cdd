#pragma once
#include <vector>

#include "platform/core/GameObject.h"

namespace zunk {

using ObjectList = std::vector<engine::Ref<engine::GameObject>>;

// Shows or hides every object of the list that is still there.
inline void SetAllActive(const ObjectList& objects, bool active) {
    for (const auto& object : objects)
        if (object) object->SetActive(active);
}

}  // namespace zunk
