#include "presentation/EnableWhenAllEnable.h"

#include <algorithm>

namespace zunk {

void EnableWhenAllEnable::LateUpdate() {
    // Objects gone from the scene do not hold the others back.
    const bool allActive = std::all_of(ToCheck.begin(), ToCheck.end(), [](const auto& object) {
        return !object || object->activeInHierarchy();
    });
    if (!allActive) return;
    SetAllActive(ToEnable, true);
    if (SelfDestructAfter) engine::Destroy(&gameObject());
}

ENGINE_REFLECT(EnableWhenAllEnable) {
    ENGINE_FIELD(ToCheck);
    ENGINE_FIELD(ToEnable);
    ENGINE_FIELD(SelfDestructAfter);
}

}  // namespace zunk
