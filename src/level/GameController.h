#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "level/LevelInfo.h"
#include "level/Timer.h"
#include "menus/SoundController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace zunk {

// The level controller of the gameplay scene: it keeps the chosen level and vehicle, runs the
// objective, countdown and start of play, shows the coin total, and turns the outcome signals of
// the level's zones into the delayed completion or failure screens.
class GameController : public engine::Component {
    ENGINE_COMPONENT(GameController, engine::Component)
public:
    static constexpr float kObjectiveToCountDown = 1.5f;  // s of scaled time, objective to countdown
    static constexpr float kCountDownToPlay = 6.0f;       // s of scaled time from the countdown to play
    static constexpr float kObjectiveShown = 15.0f;       // s of scaled time the objective stays up
    static constexpr float kBlinkTime = 1.0f;             // s of scaled time
    static constexpr float kOutcomeDelay = 3.0f;          // s of scaled time from an outcome to its screen
    static constexpr float kTimerUnitsPerSecond = 60.0f;  // the level timer counts 1/60 s
    static constexpr float kResetSpeedLimit = 30.0f;      // km/h
    static constexpr float kOutcomeTimeScale = 0.001f;

    static engine::Ref<GameController> Instance;
    std::vector<LevelInfo> levelsInfo;
    std::vector<engine::Ref<engine::GameObject>> vehicles;
    engine::Ref<::zunk::Timer> TimeController;
    engine::Ref<engine::GameObject> Timer;
    engine::Ref<engine::GameObject> CountDown;
    std::vector<engine::Ref<engine::GameObject>> GP_UI;
    engine::Ref<engine::GameObject> TryAgainText;
    std::vector<std::string> TryAgainTexts;
    engine::Ref<engine::Text> TotalScoreText;
    engine::Ref<engine::Text> ObjectiveText;
    engine::Ref<engine::GameObject> ObjectiveScreen;
    engine::Ref<engine::GameObject> timeUpScreen;
    engine::Ref<engine::GameObject> GameCompleteScreen;
    engine::Ref<engine::GameObject> GameFailedScreen;
    LevelInfo selectedLevelInfo;
    engine::Ref<engine::GameObject> selectedVehicle;
    int TotalScore = 0;
    int levelNo = 0;
    int vehicleNo = 0;
    bool gameFailedOrCompleted = false;
    // The scene's sounds: the coin plays as coins are credited. Optional.
    engine::Ref<SoundController> sound;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void GameComplete();
    void GameFailed();
    void GameFailedNow();
    void ShowTryAgain();
    void timeUp();
    // Spelled as scenes, scripts and stored data know it; keep it (docs/architecture.md).
    void IncreamentScore(int Score);
    void ResetVehicle();
    void CloseObjective();

    // Delayed-call targets.
    void hideObjective();
    void StartCountDown();
    void StartGameplay();
    void StopBlinkingNow();
    void GameCompleteNow();

    // The sky material the chosen level asked for; empty when it kept the scene's own.
    const std::string& activeSkyBox() const { return activeSkyBox_; }

    static void ResetClassState();

private:
    void ShowScore();
    void ShowObjective();
    void InitLevels();
    void InitVehicles();
    float SelectedVehicleSpeed() const;
    // Whether a screen of the scene, or an exit dialog over it, slows the game.
    bool ScreenHoldsTime() const;
    // An outcome screen ends the level: its clock must not run out behind it.
    void StopLevelClock();
    // The chosen level's time limit; one that could not run a clock plays the default.
    float LevelTimeS() const;
    // "Level 3 completed after 41.27 s of its 60 s": how long the played part of the level took.
    void LogOutcome(const char* outcome) const;

    std::string activeSkyBox_;
    double playStartedAtS_ = -1.0;                // scaled game time when the clock started; -1 before
    float clockLimitS_ = LevelInfo{}.timeLimitS;  // what the clock started from
    // The balance as stored at preference revision coinsRevision_: read again only after a change.
    std::uint64_t coinsRevision_ = 0;
    int storedCoins_ = 0;
    bool coinsRead_ = false;
};

}  // namespace zunk
