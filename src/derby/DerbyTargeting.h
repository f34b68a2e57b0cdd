#pragma once
#include <vector>

#include "platform/core/GameObject.h"

namespace zunk {

// Points the AI driver on its object at the nearest other car of the arena that is still in the
// fight, a few times a second, so it rams whoever is closest; with none left it keeps its course.
class DerbyTargeting : public engine::Component {
    ENGINE_COMPONENT(DerbyTargeting, engine::Component)
public:
    std::vector<engine::Ref<engine::GameObject>> rivals;
    float retargetEvery = 0.5f;  // s of scaled time

    void Start() override;
    void Retarget();

    // Still in the fight: in the scene, switched on, and not wrecked.
    static bool InTheFight(const engine::GameObject& car);
};

}  // namespace zunk
