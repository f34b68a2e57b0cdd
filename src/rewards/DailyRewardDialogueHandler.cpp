/*
 * Runs the dialog that shows the reward row and either pays the due day or counts down to the next
 * one. Start builds the cells, then RefreshClaim reads the stored next day and due day, marks the
 * cells and picks the claim or the countdown view. While nothing is due, LateUpdate adds frame
 * time and UpdateTime redraws the clock; when the wait ends, UpdateTime stores the next day as due
 * and calls RefreshClaim again. ClaimDailyReward records the claim, advances the cycle, pays and
 * destroys the dialog.
 */
#include "rewards/DailyRewardDialogueHandler.h"

#include <cmath>
#include <cstdio>

#include "frame/ZUNKGameplaySettings.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Clock.h"
#include "platform/services/Log.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "rewards/ClaimTime.h"
#include "rewards/DailyRewardUI.h"
#include "rewards/DailyRewardsHandler.h"

namespace zunk {
namespace {

// The same keys DailyRewardsHandler writes before it opens the dialog, so both classes work on one
// stored state.
constexpr const char* kNextKey = DailyRewardsHandler::kNextKey;
constexpr const char* kNowKey = DailyRewardsHandler::kNowKey;
// A year: longer waits are a settings fault, not a design.
constexpr float kMaxWaitingHours = 24.0f * 366.0f;

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (engine::GameObject* o = go.get()) o->SetActive(active);
}

}  // namespace

// Accepts 0 to 8784 hours, both ends included. NaN, infinity, negative and longer values are
// logged and become 24, so the countdown is always worked out from a finite number.
float DailyRewardDialogueHandler::WaitingHours() {
    const float hours = ZUNKGameplaySettings::getHoursToCheckBeforeNextReward();
    if (std::isfinite(hours) && hours >= 0.0f && hours <= kMaxWaitingHours) return hours;
    engine::Log::Error("Daily rewards: HoursToCheckBeforeNextReward " + std::to_string(hours) +
                       " is outside 0.." + std::to_string(static_cast<int>(kMaxWaitingHours)) +
                       "; 24 is used");
    return 24.0f;
}

void DailyRewardDialogueHandler::Start() {
    HoursToCheckBeforeNextReward = WaitingHours();
    // This copy only supplies the names and amounts for the cells; GiveReward pays through the
    // settings' own list.
    Products = ZUNKGameplaySettings::getProducts();
    for (std::size_t i = 0; i < Rewards.size(); ++i) {
        DailyReward& day = Rewards[i];
        const ProductInfo* info = nullptr;
        if (day.Reward == RewardType::Product) {
            if (day.ProductIdToGive >= 0 && day.ProductIdToGive < static_cast<int>(Products.size()))
                info = &Products[static_cast<std::size_t>(day.ProductIdToGive)];
            else
                engine::Log::Error("Daily rewards: day " + std::to_string(i + 1) + " gives item " +
                                   std::to_string(day.ProductIdToGive) + ", which is not in the item list");
        }
        // Each cell has to be built before RefreshClaim, which reaches it through the day's UI
        // reference.
        day.Init(info, static_cast<int>(i), RewardCellsParent.get(), RewardCellPrefab);
    }
    RefreshClaim();
}

// Days below the stored next index are marked claimed, and the due index gets the "Today" look.
// With next 3 and due 3, days 0 to 2 are claimed, day 3 is today and lastClaimed is 2. With next 3
// and due -1 the same three are claimed, but the countdown is shown instead of the claim button.
void DailyRewardDialogueHandler::RefreshClaim() {
    const int next = engine::PlayerPrefs::GetInt(kNextKey);
    CurrentDailyRewardToShowIndex = engine::PlayerPrefs::GetInt(kNowKey);
    // A stored index past the cycle (the days were shortened, or the value is damaged) is
    // nothing to claim rather than a day that does not exist.
    if (CurrentDailyRewardToShowIndex < -1 ||
        CurrentDailyRewardToShowIndex >= static_cast<int>(Rewards.size())) {
        engine::Log::Error("Daily rewards: the stored " + std::string(kNowKey) + " " +
                           std::to_string(CurrentDailyRewardToShowIndex) + " is not a day of the " +
                           std::to_string(Rewards.size()) + "-day cycle");
        CurrentDailyRewardToShowIndex = -1;
    }
    if (CurrentDailyRewardToShowIndex != -1)
        engine::Log::Info("Show Daily Reward On Day" + std::to_string(CurrentDailyRewardToShowIndex));
    // The one glow object starts hidden on every refresh; MarkAsClaim switches it on again only if
    // a day is due and has a cell.
    SetActive(ClaimObjectGlow, false);
    int lastClaimed = -1;
    for (int i = 0; i < static_cast<int>(Rewards.size()); ++i) {
        DailyRewardUI* ui = Rewards[static_cast<std::size_t>(i)].UI.get();
        if (!ui) continue;
        if (i < next) {
            SetActive(ui->Claimed, true);
            lastClaimed = i;
        }
        if (i == CurrentDailyRewardToShowIndex) ui->MarkAsClaim(ClaimObjectGlow.get());
    }
    engine::Log::Info("All Rewards Before Day Are Claimed" + std::to_string(next));
    if (CurrentDailyRewardToShowIndex != -1) {
        SetActive(NoClaim, false);
        SetActive(Claim, true);
    } else {
        const engine::DateTime now = engine::Clock::Now();
        // Starts from the stored claim time, so time spent with the game closed counts towards the
        // wait.
        elapsed_ = static_cast<double>(now.SecondsSince(claimtime::Read(now)));
        SecondsSinceLastLaunch = static_cast<float>(elapsed_);
        SecondsElapsed = SecondsSinceLastLaunch;
        SetActive(NoClaim, true);
        SetActive(Claim, false);
        // The wait may already be over here. UpdateTime then stores the due day and runs
        // RefreshClaim inside this call; the next index is unchanged by that, so the PlaceRow
        // below sets the same position again.
        UpdateTime();
    }
    PlaceRow(lastClaimed);
}

// Shifts the row left by one step per claimed day, starting from the middle of the parent's width
// less half a step. With a viewport of 1000, cells 180 wide and spacing 20, the step is 200: no
// claimed day gives x = 400, and lastClaimed 2 gives 500 - 100 - 600 = -200.
void DailyRewardDialogueHandler::PlaceRow(int lastClaimed) {
    engine::GameObject* row = RewardCellsParent.get();
    if (!row) return;
    auto* rowRect = row->GetComponent<engine::RectTransform>();
    if (!rowRect) return;
    // The step from one cell to the next: a cell's width and the row's spacing.
    float step = 0.0f;
    // The first cell that has a rect sets the step for the whole row, so the cells are taken to be
    // equally wide.
    for (const DailyReward& day : Rewards)
        if (DailyRewardUI* ui = day.UI.get())
            if (auto* rect = ui->GetComponent<engine::RectTransform>()) {
                step = rect->sizeDelta.x;
                break;
            }
    if (auto* layout = row->GetComponent<engine::HorizontalLayoutGroup>()) step += layout->spacing;
    float viewport = 0.0f;
    if (engine::Transform* parent = row->transform().parent())
        if (auto* parentRect = parent->gameObject().GetComponent<engine::RectTransform>())
            viewport = parentRect->GetCanvasRect().width;
    rowRect->anchoredPosition.x = viewport * 0.5f - step * 0.5f - static_cast<float>(lastClaimed + 1) * step;
}

void DailyRewardDialogueHandler::LateUpdate() {
    if (CurrentDailyRewardToShowIndex == -1) {
        elapsed_ += engine::Time::deltaTime();
        SecondsElapsed = static_cast<float>(elapsed_);
        UpdateTime();
    }
}

void DailyRewardDialogueHandler::UpdateTime() {
    // With a 24 hour wait and 82800 s elapsed, 3600 s remain and the display reads "01:00:00". In
    // the last second it reads "00:00:00" until the remainder reaches zero.
    const double remaining = static_cast<double>(HoursToCheckBeforeNextReward) * 3600.0 - elapsed_;
    if (remaining > 0.0) {
        // Whole seconds of the span, shown as its hours of the day, minutes and seconds.
        const long long total = static_cast<long long>(remaining);
        char text[16];
        std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", total / 3600 % 24, total / 60 % 60,
                      total % 60);
        if (engine::Text* display = TimeDisplay.get()) display->text = text;
        return;
    }
    // The due day has to be stored before the refresh, because RefreshClaim reads it back from the
    // preferences to choose the view.
    engine::PlayerPrefs::SetInt(kNowKey, engine::PlayerPrefs::GetInt(kNextKey));
    RefreshClaim();
}

void DailyRewardDialogueHandler::ClaimDailyReward() {
    if (claimed_) return;
    if (CurrentDailyRewardToShowIndex < 0 ||
        CurrentDailyRewardToShowIndex >= static_cast<int>(Rewards.size())) {
        engine::Log::Warning("Daily rewards: nothing to claim now");
        return;
    }
    // Set only after the range check, so a press with nothing due does not use up the dialog's one
    // claim.
    claimed_ = true;
    claimtime::Write(engine::Clock::Now());
    // The cycle wraps after its last day: with 7 days, a stored 6 becomes 7 and is saved as 0. The
    // payment below uses the index held in memory, so advancing the stored one first does not
    // change which day is paid.
    const int n = engine::PlayerPrefs::GetInt(kNextKey) + 1;
    engine::PlayerPrefs::SetInt(kNextKey, n >= 0 && n < static_cast<int>(Rewards.size()) ? n : 0);
    Rewards[static_cast<std::size_t>(CurrentDailyRewardToShowIndex)].GiveReward();
    engine::Time::SetTimeScale(1.0f);
    engine::Destroy(&gameObject());
}

// Closing stores nothing: the claim time and the next day stay as they were, so an unclaimed day
// is not skipped.
void DailyRewardDialogueHandler::CloseButtonPressed() {
    engine::Time::SetTimeScale(1.0f);
    engine::Destroy(&gameObject());
}

ENGINE_REFLECT(DailyRewardDialogueHandler) {
    ENGINE_FIELD(CurrentDailyRewardToShowIndex);
    ENGINE_FIELD(SecondsSinceLastLaunch);
    ENGINE_FIELD(HoursToCheckBeforeNextReward);
    ENGINE_FIELD(SecondsElapsed);
    ENGINE_FIELD(TimeDisplay);
    ENGINE_FIELD(Claim);
    ENGINE_FIELD(NoClaim);
    ENGINE_FIELD(ClaimObjectGlow);
    ENGINE_FIELD(RewardCellPrefab);
    ENGINE_FIELD(RewardCellsParent);
    ENGINE_METHOD(RefreshClaim);
    ENGINE_METHOD(UpdateTime);
    ENGINE_METHOD(ClaimDailyReward);
    ENGINE_METHOD(CloseButtonPressed);
}

}  // namespace zunk
