#pragma once
#include "platform/core/GameObject.h"

namespace zunk {

// The gameplay scene's pause, completion, failure and card screens and their buttons. It also
// applies the level-unlock rule when a level is completed.
class GameplayScreensHandler : public engine::Component {
    ENGINE_COMPONENT(GameplayScreensHandler, engine::Component)
public:
    static constexpr float kScreenTimeScale = 0.01f;

    engine::Ref<engine::GameObject> PauseScreen;
    engine::Ref<engine::GameObject> GCScreen;
    engine::Ref<engine::GameObject> GFScreen;
    engine::Ref<engine::GameObject> RandomCardScreen;
    static engine::Ref<GameplayScreensHandler> Instance;
    bool GiveCardOnLevelComplete = false;

    void Start() override;
    void OnDestroy() override;

    static void LevelDidCompleted();
    static void ShowLevelCompleteScreen();
    static void LevelDidFailed();

    void PauseButtonPressed();
    void ResumeButtonPressed();
    void RestartButtonPressed();
    void HomeButtonPressed();
    void NextLevelButtonPressed();
    void LevelDidCompletedNonStatic();
    void LevelDidFailedNonStatic();
    void GiftDidGivenNonStatic();

    // Whether one of its screens is up, each of which slows the game until its own button.
    bool SlowsTime() const;

    static void ResetClassState();

private:
    // The running scene's handler, or null with the caller's operation logged.
    static GameplayScreensHandler* Current(const char* operation);
};

}  // namespace zunk
