#include "menus/RatingDialogueHandler.h"

#include <algorithm>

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
    // Over a screen that has slowed the game further (a completion or pause screen), the dialog
    // must not speed it up, and closing the dialog gives that screen its scale back.
    scaleFound_ = engine::Time::timeScale();
    engine::Time::SetTimeScale(std::min(scaleFound_, kDialogTimeScale));
}

void RatingDialogueHandler::OnDestroy() {
    engine::Log::Info("Script was destroyed");
    if (done_) return;  // a button closed it and gave the scale back
    // Destroyed without a button: the scene is going, and any screen beneath with it.
    scaleFound_ = 1.0f;
    done_ = true;
    DoneRating();
}

void RatingDialogueHandler::DoneRating() {
    engine::Time::SetTimeScale(scaleFound_);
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
