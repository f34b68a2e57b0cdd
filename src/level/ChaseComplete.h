#pragma once
#include "derby/ChaseDamageManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/FollowTargetCamera.h"

namespace zunk {

// The end of a chase level. The gameplay scene switches it on with the in-play interface: the
// opponent starts fleeing then, not during the countdown. Once the opponent is wrecked the chase
// is won, so the level's clock stops; once its wreck has taken the player's vehicle away, the
// level completes as a level completed in its zones does (the reward, then the completion
// screens), and the camera turns to the wreck.
class ChaseComplete : public engine::Component {
    ENGINE_COMPONENT(ChaseComplete, engine::Component)
public:
    engine::Ref<ChaseDamageManager> opponent;
    int OnCompleteReward = 300;
    // Optional: the camera that followed the player's vehicle.
    engine::Ref<engine::FollowTargetCamera> view;

    void OnEnable() override;
    void Update() override;

private:
    void Won();

    bool clockStopped_ = false;
    bool done_ = false;
};

}  // namespace zunk
