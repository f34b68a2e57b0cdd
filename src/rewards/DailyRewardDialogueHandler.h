#pragma once
#include <vector>

#include "frame/ProductInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "rewards/DailyReward.h"

namespace engine {
class Text;
}

namespace zunk {

// The daily reward dialog: a row of day cells, and either the claim button on the day that can
// be claimed or the countdown to the next reward.
class DailyRewardDialogueHandler : public engine::Component {
    ENGINE_COMPONENT(DailyRewardDialogueHandler, engine::Component)
public:
    std::vector<ProductInfo> Products;
    std::vector<DailyReward> Rewards;            // one per day, the first day first
    int CurrentDailyRewardToShowIndex = -100;    // -1: nothing to claim now
    float SecondsSinceLastLaunch = 0.0f;         // s
    float HoursToCheckBeforeNextReward = 24.0f;  // h
    float SecondsElapsed = 0.0f;                 // s since the stored claim time
    engine::Ref<engine::Text> TimeDisplay;
    engine::Ref<engine::GameObject> Claim;
    engine::Ref<engine::GameObject> NoClaim;
    engine::Ref<engine::GameObject> ClaimObjectGlow;
    engine::Prefab RewardCellPrefab;
    engine::Ref<engine::GameObject> RewardCellsParent;

    void Start() override;
    // The countdown runs after every other update of the frame.
    void LateUpdate() override;

    void RefreshClaim();
    void UpdateTime();
    void ClaimDailyReward();
    void CloseButtonPressed();

    // The waiting hours of the settings, or 24 when they are not a usable number (logged).
    static float WaitingHours();

private:
    void PlaceRow(int lastClaimed);
    // The dialog pays once: a second press in the same frame, or before it is gone, does nothing.
    bool claimed_ = false;
    // SecondsElapsed kept in double: a float a day's seconds large drops a good part of every
    // 1/60 s frame added to it, and the countdown would run slow.
    double elapsed_ = 0.0;  // s
};

}  // namespace zunk
