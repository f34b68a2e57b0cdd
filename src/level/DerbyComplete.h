#pragma once
#include <vector>

#include "derby/ChaseDamageManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace zunk {

// The end of a derby. Switched on with the in-play interface, it sets the opponents fighting;
// the derby is won once every opponent is wrecked (completed and paid as a level completed in its
// zones), and lost once the player's own car is.
class DerbyComplete : public engine::Component {
    ENGINE_COMPONENT(DerbyComplete, engine::Component)
public:
    std::vector<engine::Ref<ChaseDamageManager>> opponents;
    // The player's car's health in the arena.
    engine::Ref<ChaseDamageManager> player;
    int OnCompleteReward = 300;
    // Optional: shows how many opponents are still fighting.
    engine::Ref<engine::Text> OpponentsLeftText;

    void OnEnable() override;
    void Update() override;

    int OpponentsLeft() const;

private:
    bool done_ = false;
    int shownLeft_ = -1;
};

}  // namespace zunk
