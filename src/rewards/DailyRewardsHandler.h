#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"

namespace zunk {

// The once-a-run check of a menu scene: is a daily reward due? If so (or when the settings want
// the dialog on every start) it opens the daily reward dialog.
class DailyRewardsHandler : public engine::Component {
    ENGINE_COMPONENT(DailyRewardsHandler, engine::Component)
public:
    // The day streak in the preference store.
    static constexpr const char* kNextKey = "NextDailyRewardToShowIndex";  // the next day to pay
    static constexpr const char* kNowKey = "DailyRewardToShowNow";         // the day due now, -1 none

    engine::Prefab DailyRewardDialoguePrefab;
    engine::Ref<engine::GameObject> DailyRewardDialogueInstance;
    int NextDailyRewardToShowIndex = -1;
    float HoursToCheckBeforeNextReward = 24.0f;  // h

    void Start() override;
    void ShowDailyRewardScreen();
};

}  // namespace zunk
