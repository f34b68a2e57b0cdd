#pragma once
#include <vector>

#include "platform/core/GameObject.h"

namespace zunk {

// Groups a level's checkpoints and chains them in driving order: each time its object becomes
// active only the first is shown, and each one passed shows the next.
class CheckPointsManager : public engine::Component {
    ENGINE_COMPONENT(CheckPointsManager, engine::Component)
public:
    std::vector<engine::Ref<engine::GameObject>> CheckPoints;

    void OnEnable() override;
};

}  // namespace zunk
