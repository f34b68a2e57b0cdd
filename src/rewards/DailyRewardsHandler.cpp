/*
 * Decides once per run whether a daily reward is due and opens the dialog if so. Start compares
 * the stored claim time with the clock, writes the due day to the preferences and then
 * instantiates the dialog, which reads that value back. The flag in AdInitializer outlives this
 * component and makes later starts return early.
 */
#include "rewards/DailyRewardsHandler.h"

#include "ads/AdInitializer.h"
#include "frame/ZUNKGameplaySettings.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Clock.h"
#include "platform/services/Log.h"
#include "rewards/ClaimTime.h"
#include "rewards/DailyRewardDialogueHandler.h"

namespace zunk {
namespace {

constexpr const char* kNextKey = DailyRewardsHandler::kNextKey;
constexpr const char* kNowKey = DailyRewardsHandler::kNowKey;

}  // namespace

void DailyRewardsHandler::Start() {
    if (!ZUNKGameplaySettings::getDailyRewardsAllowed()) {
        engine::Destroy(&gameObject());
        return;
    }
    if (AdInitializer::DailyRewardCheck) return;
    HoursToCheckBeforeNextReward = DailyRewardDialogueHandler::WaitingHours();
    const engine::DateTime now = engine::Clock::Now();
    bool show = ZUNKGameplaySettings::getAlwaysShowDailyRewardOnStart();
    if (show) engine::Log::Info("Show DailyReward Dialogue");
    // Two separate answers: show opens the dialog, due makes a day claimable. With the always-show
    // setting and no reward due, the dialog opens on its countdown.
    bool due = false;
    // No claim time stored means nothing was claimed yet, so the cycle starts at day 0 and that
    // day is due at once.
    if (engine::PlayerPrefs::GetString(claimtime::kKey).empty()) {
        engine::Log::Info("Show DailyReward Dialogue 2");
        engine::PlayerPrefs::SetInt(kNextKey, 0);
        show = due = true;
    } else {
        const float hours = static_cast<float>(now.SecondsSince(claimtime::Read(now))) / 60.0f / 60.0f;
        // Strictly more than the wait: with 24 hours, 24.5 is due and exactly 24 is not.
        if (hours > HoursToCheckBeforeNextReward) {
            engine::Log::Info("Show DailyReward Dialogue 3");
            show = due = true;
        }
    }
    // Clears a due day left from an earlier run. Both writes must come before the dialog is
    // created, because it picks its view from this key.
    engine::PlayerPrefs::SetInt(kNowKey, -1);
    if (due) engine::PlayerPrefs::SetInt(kNowKey, engine::PlayerPrefs::GetInt(kNextKey));
    if (show) {
        engine::Log::Info("Showing Daily Reward");
        ShowDailyRewardScreen();
    }
    AdInitializer::DailyRewardCheck = true;
    NextDailyRewardToShowIndex = engine::PlayerPrefs::GetInt(kNextKey);
}

void DailyRewardsHandler::ShowDailyRewardScreen() {
    if (!DailyRewardDialoguePrefab) {
        engine::Log::Error("DailyRewardsHandler: no dialog template to show");
        return;
    }
    DailyRewardDialogueInstance = engine::Instantiate(DailyRewardDialoguePrefab);
}

ENGINE_REFLECT(DailyRewardsHandler) {
    ENGINE_FIELD(DailyRewardDialoguePrefab);
    ENGINE_FIELD(DailyRewardDialogueInstance);
    ENGINE_FIELD(NextDailyRewardToShowIndex);
    ENGINE_FIELD(HoursToCheckBeforeNextReward);
    ENGINE_METHOD(ShowDailyRewardScreen);
}

}  // namespace zunk
