/*
 * Shows and hides the gameplay scene's overlay screens and sets the time scale that goes with
 * them. Start publishes the component through the static Instance, which the static entry points
 * look up, so callers need no reference; two of the NonStatic methods simply forward to them.
 * Completing, failing or pausing slows time to kScreenTimeScale, and the resume, restart, home and
 * next-level buttons set it back to 1. Progress lives in PlayerPrefs under SelectedLevel,
 * UnlockedLevelsCount and TotalLevels.
 */
#include "level/GameplayScreensHandler.h"

#include "ads/AdInitializer.h"
#include "frame/ZUNKApplication.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Log.h"

namespace zunk {

engine::Ref<GameplayScreensHandler> GameplayScreensHandler::Instance;

ENGINE_REFLECT(GameplayScreensHandler) {
    ENGINE_FIELD(PauseScreen);
    ENGINE_FIELD(GCScreen);
    ENGINE_FIELD(GFScreen);
    ENGINE_FIELD(RandomCardScreen);
    ENGINE_FIELD(Instance);
    ENGINE_FIELD(GiveCardOnLevelComplete);
    ENGINE_METHOD(LevelDidCompleted);
    ENGINE_METHOD(ShowLevelCompleteScreen);
    ENGINE_METHOD(LevelDidFailed);
    ENGINE_METHOD(PauseButtonPressed);
    ENGINE_METHOD(ResumeButtonPressed);
    ENGINE_METHOD(RestartButtonPressed);
    ENGINE_METHOD(HomeButtonPressed);
    ENGINE_METHOD(NextLevelButtonPressed);
    ENGINE_METHOD(LevelDidCompletedNonStatic);
    ENGINE_METHOD(LevelDidFailedNonStatic);
    ENGINE_METHOD(GiftDidGivenNonStatic);
    ENGINE_RESET(&GameplayScreensHandler::ResetClassState);
}

namespace {

bool Shown(const engine::Ref<engine::GameObject>& screen) {
    engine::GameObject* go = screen.get();
    return go && go->activeSelf();
}

void SetActive(const engine::Ref<engine::GameObject>& screen, bool active) {
    if (engine::GameObject* go = screen.get()) go->SetActive(active);
}

// Leaves a reference that is already set alone, so the name is only a fallback for a screen not
// assigned in the scene.
void FindIfUnset(engine::Ref<engine::GameObject>& screen, const char* name) {
    if (screen) return;
    screen = engine::GameObject::Find(name);
    if (!screen)
        engine::Log::Error(std::string("GameplayScreensHandler: no active screen named \"") + name + "\"");
}

}  // namespace

void GameplayScreensHandler::ResetClassState() {
    Instance.reset();
}

GameplayScreensHandler* GameplayScreensHandler::Current(const char* operation) {
    GameplayScreensHandler* handler = Instance.get();
    if (!handler)
        engine::Log::Error(std::string("GameplayScreensHandler.") + operation +
                           ": no gameplay screens in this scene");
    return handler;
}

void GameplayScreensHandler::Start() {
    Instance = this;
    // The lookups must come before the hiding below: as the error text says, the search by name is
    // for active screens.
    FindIfUnset(PauseScreen, "PauseScreen");
    FindIfUnset(GCScreen, "GameCompleteScreen");
    FindIfUnset(GFScreen, "GameFailScreen");
    SetActive(GCScreen, false);
    SetActive(PauseScreen, false);
    SetActive(GFScreen, false);
}

void GameplayScreensHandler::OnDestroy() {
    // Only the current holder clears the reference. If another handler has run Start in the
    // meantime, destroying this one leaves the newer one published.
    if (Instance.get() == this) Instance.reset();
}

void GameplayScreensHandler::LevelDidCompleted() {
    engine::Time::SetTimeScale(kScreenTimeScale);
    GameplayScreensHandler* handler = Current("LevelDidCompleted");
    if (!handler) return;
    // When a card is due, the completion screen waits: this returns with the card screen up, and
    // GiftDidGivenNonStatic later hides it and goes on to ShowLevelCompleteScreen.
    if (handler->GiveCardOnLevelComplete) {
        if (handler->RandomCardScreen) {
            SetActive(handler->RandomCardScreen, true);
            return;
        }
        engine::Log::Error(
            "GameplayScreensHandler: no card screen to give a gift; showing the completion screen");
    }
    ShowLevelCompleteScreen();
}

void GameplayScreensHandler::GiftDidGivenNonStatic() {
    engine::Log::Info("Gift Did Given Non Static");
    SetActive(RandomCardScreen, false);
    ShowLevelCompleteScreen();
}

void GameplayScreensHandler::ShowLevelCompleteScreen() {
    GameplayScreensHandler* handler = Current("ShowLevelCompleteScreen");
    // A repeated call while the screen is up ends here, so one showing cannot raise the unlock
    // count or ask for the ad twice.
    if (!handler || Shown(handler->GCScreen)) return;
    // selected counts from 0, unlocked is a count. With selected 2, unlocked 3 and total 10, 3 ==
    // 3 and 3 < 10, so unlocked becomes 4. Replaying level 1 gives 2 against 3 and changes
    // nothing; finishing level 9 with all 10 unlocked fails 10 < 10, so the count stays within the
    // total.
    const int unlocked = engine::PlayerPrefs::GetInt("UnlockedLevelsCount");
    const int selected = engine::PlayerPrefs::GetInt("SelectedLevel");
    const int total = engine::PlayerPrefs::GetInt("TotalLevels");
    // Only finishing the newest unlocked level opens the next one.
    if (selected + 1 == unlocked && selected + 1 < total)
        engine::PlayerPrefs::SetInt("UnlockedLevelsCount", unlocked + 1);
    SetActive(handler->GCScreen, true);
    AdInitializer::ShowGameCompleteScreenAdd();
}

void GameplayScreensHandler::LevelDidFailed() {
    GameplayScreensHandler* handler = Current("LevelDidFailed");
    if (!handler || Shown(handler->GFScreen)) return;
    SetActive(handler->GFScreen, true);
    engine::Time::SetTimeScale(kScreenTimeScale);
    AdInitializer::ShowGameFaillScreenAdd();
}

bool GameplayScreensHandler::SlowsTime() const {
    return Shown(PauseScreen) || Shown(GCScreen) || Shown(GFScreen) || Shown(RandomCardScreen);
}

void GameplayScreensHandler::LevelDidCompletedNonStatic() {
    LevelDidCompleted();
}

void GameplayScreensHandler::LevelDidFailedNonStatic() {
    LevelDidFailed();
}

void GameplayScreensHandler::PauseButtonPressed() {
    engine::Time::SetTimeScale(kScreenTimeScale);
    // Pressing pause again while the screen is up renews the slow scale but asks for no second ad.
    if (Shown(PauseScreen)) return;
    SetActive(PauseScreen, true);
    AdInitializer::ShowGamePausedAdd();
}

void GameplayScreensHandler::ResumeButtonPressed() {
    engine::Time::SetTimeScale(1.0f);
    if (Shown(PauseScreen)) SetActive(PauseScreen, false);
}

void GameplayScreensHandler::RestartButtonPressed() {
    // The time scale is a static engine setting, so it is put back here and not left to the scene
    // being loaded.
    engine::Time::SetTimeScale(1.0f);
    ZUNKApplication::LoadLevel("Gameplay");
}

void GameplayScreensHandler::HomeButtonPressed() {
    engine::Time::SetTimeScale(1.0f);
    ZUNKApplication::LoadLevel("LevelSelection");
    AdInitializer::ShowBackToMainMenuScreenAdd();
}

void GameplayScreensHandler::NextLevelButtonPressed() {
    const int selected = engine::PlayerPrefs::GetInt("SelectedLevel");
    const int total = engine::PlayerPrefs::GetInt("TotalLevels");
    // The choice is stored before the reload. With 10 levels, 8 moves on to 9, but 9 stays 9, so
    // on the last level this button plays the same level again.
    if (selected < total - 1) engine::PlayerPrefs::SetInt("SelectedLevel", selected + 1);
    RestartButtonPressed();
}

}  // namespace zunk
