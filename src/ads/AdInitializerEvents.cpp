/*
 * Turns each app event into a request for a full-screen ad followed by a possible icon ad, with a
 * report to the rating prompt for some events. The icon ad comes last and does not depend on the
 * first request, so it can appear even when the delay rule held the other ad back. The report
 * precedes the ad at gameplay start, completion and failure, and follows it for the start button
 * and the two exit dialogues.
 */
#include "ads/AdInitializer.h"

#include <string>

#include "menus/RatingSystem.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Log.h"

namespace zunk {

using engine::Log;

// ---- app-event entry points ----

void AdInitializer::ShowGameStartedAdd() {
    Log::Info("Game start");
    ShowAdWithEventType(AdvertisementEventType::GameStart);
    ShowIconAdWithEventType(AdvertisementEventType::GameStart);
}

void AdInitializer::ShowStartButtonPressAdd() {
    ShowAdWithEventType(AdvertisementEventType::PlayButtonPress);
    // The rating prompt has its own event names, separate from the ad event types: this press is
    // PlayButtonPress to the ads.
    ReportRatingEvent("StartButtonPress");
    ShowIconAdWithEventType(AdvertisementEventType::PlayButtonPress);
}

void AdInitializer::ShowSelectionScreenEntredAd() {
    ShowAdWithEventType(AdvertisementEventType::SelectionScene);
    ShowIconAdWithEventType(AdvertisementEventType::SelectionScene);
}

void AdInitializer::ShowGamePlayStartAdd() {
    ReportRatingEvent("GameStart");
    // With level 3 stored this logs "GamePlay Start 3"; ShowAdWithEventType then logs the event
    // type's own name as a second entry.
    LogFlurryEvent("GamePlay Start " + std::to_string(engine::PlayerPrefs::GetInt("SelectedLevel")));
    ShowAdWithEventType(AdvertisementEventType::GameplayStart);
    ShowIconAdWithEventType(AdvertisementEventType::GameplayStart);
}

void AdInitializer::ShowGamePausedAdd() {
    ShowAdWithEventType(AdvertisementEventType::GamePause);
    ShowIconAdWithEventType(AdvertisementEventType::GamePause);
}

void AdInitializer::ShowGameCompleteScreenAdd() {
    ReportRatingEvent("GameComplete");
    ShowAdWithEventType(AdvertisementEventType::GameComplete);
    ShowIconAdWithEventType(AdvertisementEventType::GameComplete);
}

void AdInitializer::ShowGameFaillScreenAdd() {
    ReportRatingEvent("GameFail");
    ShowAdWithEventType(AdvertisementEventType::GameFail);
    ShowIconAdWithEventType(AdvertisementEventType::GameFail);
}

void AdInitializer::ShowBackToMainMenuScreenAdd() {
    ShowAdWithEventType(AdvertisementEventType::GameplayHome);
    ShowIconAdWithEventType(AdvertisementEventType::GameplayHome);
}

void AdInitializer::ShowMainMenuExitDialogueAdd() {
    ShowAdWithEventType(AdvertisementEventType::MainMenuExitDialogue);
    ReportRatingEvent("MainMenuExit");
    ShowIconAdWithEventType(AdvertisementEventType::MainMenuExitDialogue);
}

void AdInitializer::ShowGameplayExitDialogueAdd() {
    ShowAdWithEventType(AdvertisementEventType::GameplayExitDialogue);
    ReportRatingEvent("GameplayExit");
    ShowIconAdWithEventType(AdvertisementEventType::GameplayExitDialogue);
}

void AdInitializer::ReportRatingEvent(const char* name) {
    // A missing prompt costs only a warning, so the caller still goes on to its remaining ad
    // steps.
    if (RatingSystem* prompt = RatingSystem::Instance()) {
        prompt->EventDidOccur(name);
    } else {
        Log::Warning(std::string("No rating prompt to report the event ") + name + " to");
    }
}

}  // namespace zunk
