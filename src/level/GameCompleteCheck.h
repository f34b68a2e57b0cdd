#pragma once
#include "level/GameComplete.h"

namespace zunk {

class GameController;

// The level's reward: kept for the completion screen and credited to the wallet.
void PayLevelReward(GameController& controller, int reward);
// A level won other than in its zones (a wreck): completed and paid as the zones do, unless the
// level has already ended (a failure accepted first stands); `who` names the winner's component.
void CompleteWithReward(GameController& controller, int reward, const char* who);

// The check zone behind the completion zone: reaching it after the completion zone completes the
// level and pays the reward; reaching it without fails the level.
class GameCompleteCheck : public engine::Component {
    ENGINE_COMPONENT(GameCompleteCheck, engine::Component)
public:
    engine::Ref<GameComplete> _GC;
    int OnCompleteReward = 300;

    void OnTriggerEnter(engine::Collider& other) override;

private:
    // The reward is paid once per level run, however often the zone is entered again.
    bool rewardCredited_ = false;
};

}  // namespace zunk
