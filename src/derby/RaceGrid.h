#pragma once
#include <vector>

#include "platform/core/GameObject.h"

namespace zunk {

// The opponents on the grid: held with no drive until its object is switched on, which the scene
// does with the in-play interface, so they start when the countdown ends, with the player.
class RaceGrid : public engine::Component {
    ENGINE_COMPONENT(RaceGrid, engine::Component)
public:
    std::vector<engine::Ref<engine::GameObject>> cars;

    void OnEnable() override;
    // Takes the drive from every car until the grid is switched on.
    void Hold();

private:
    void SetDrive(bool on);
};

}  // namespace zunk
