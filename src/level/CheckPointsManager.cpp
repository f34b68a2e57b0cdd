#include "level/CheckPointsManager.h"

#include "level/CheckPoint.h"

namespace zunk {

ENGINE_REFLECT(CheckPointsManager) {
    ENGINE_FIELD(CheckPoints);
}

void CheckPointsManager::OnEnable() {
    for (std::size_t i = 0; i < CheckPoints.size(); ++i) {
        engine::GameObject* point = CheckPoints[i].get();
        if (!point) continue;
        point->SetActive(false);
        // The chain may end on an object that is not a checkpoint (a zone shown last).
        if (auto* link = point->GetComponent<CheckPoint>())
            link->Next = i + 1 < CheckPoints.size() ? CheckPoints[i + 1] : engine::Ref<engine::GameObject>();
    }
    if (!CheckPoints.empty())
        if (engine::GameObject* first = CheckPoints.front().get()) first->SetActive(true);
}

}  // namespace zunk
