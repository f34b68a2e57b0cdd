#include "menus/RatingDialogueHandler.h"

#include "menus/RatingSystem.h"
#include "menus/StorePage.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Log.h"

namespace zunk {
namespace {

// The rule operations live on the prompt; without one (a dialog built on its own) only the
// dialog's own effects happen.
RatingSystem* Prompt() {
    RatingSystem* prompt = RatingSystem::Instance();
    if (!prompt)
        engine::Log::Error("Rating dialog: there is no RatingSystem; its rules are left as they are");
    return prompt;
}

}  // namespace

void RatingDialogueHandler::Start() {
    engine::Time::SetTimeScale(0.1f);
}

void RatingDialogueHandler::OnDestroy() {
    engine::Log::Info("Script was destroyed");
    // The object is already on its way out; only the time scale is left to restore.
    done_ = true;
    DoneRating();
}

void RatingDialogueHandler::DoneRating() {
    engine::Time::SetTimeScale(1.0f);
    if (done_) return;
    done_ = true;
    engine::Destroy(&gameObject());
}

void RatingDialogueHandler::RateButtonPressed() {
    StorePage::OpenForThisApp();
    DoneRating();
    if (Type == RatingDialogueType::DayBased) {
        if (auto* prompt = Prompt()) prompt->StopDayBasedRatingRemindMeLatter();
    } else if (Type == RatingDialogueType::LaunchCountBased) {
        if (auto* prompt = Prompt()) prompt->StopLaunchCountRemindMeLatter();
    }
    engine::PlayerPrefs::SetInt("RatingSystemDisabled", 1);
}

void RatingDialogueHandler::NotNowButtonPressed() {
    DoneRating();
    if (Type == RatingDialogueType::DayBased) {
        if (auto* prompt = Prompt()) prompt->StopDayBasedRatingRemindMeLatter();
    } else if (Type == RatingDialogueType::LaunchCountBased) {
        if (auto* prompt = Prompt()) prompt->StopLaunchCountRemindMeLatter();
    }
}

void RatingDialogueHandler::RemindMeLatterButtonPressed() {
    if (Type != RatingDialogueType::None) {
        if (auto* prompt = Prompt()) {
            if (Type == RatingDialogueType::LaunchCountBased) {
                prompt->StartLaunchCountRemindMeLatter();
            } else if (Type == RatingDialogueType::DayBased) {
                prompt->StartDayBasedRatingRemindMeLatter();
            } else if (Type == RatingDialogueType::EventBaseds) {
                prompt->StartLaunchCountRemindMeLatter();
                prompt->StartDayBasedRatingRemindMeLatter();
            }
        }
    }
    DoneRating();
}

ENGINE_REFLECT(RatingDialogueHandler) {
    ENGINE_FIELD(Type);
    ENGINE_METHOD(DoneRating);
    ENGINE_METHOD(RateButtonPressed);
    ENGINE_METHOD(NotNowButtonPressed);
    ENGINE_METHOD(RemindMeLatterButtonPressed);
}

}  // namespace zunk
