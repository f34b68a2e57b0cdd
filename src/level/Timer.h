#pragma once
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace zunk {

// The level's countdown. CurrentTime counts in 1/60 s of scaled game time (7200 units are two
// minutes) and falls by Interval units every Interval/60 s, so by 60 units a second whatever the
// step. It shows the remaining time every frame, flashes the hurry warning once as about 11.7 s
// remain, and tells the level controller once when the time is over.
class Timer : public engine::Component {
    ENGINE_COMPONENT(Timer, engine::Component)
public:
    float MaxTime = 7200.0f;          // timer units (1/60 s)
    float CurrentTime = 0.0f;         // timer units left
    float CurrentTimeSeconds = 0.0f;  // s left
    float Interval = 7.0f;            // timer units a tick takes off
    std::string formatedTime;
    engine::Ref<engine::Text> TimerText;
    // The scene's GameController. Held as a plain component and called by name, so the timer does
    // not depend on the controller's header; a reference set by object name is also accepted.
    engine::Ref<engine::Component> gController;
    engine::Ref<engine::GameObject> HurryText;
    bool isHurry = false;
    bool isRunning = false;
    bool isCheckPointFormat = false;

    void Start() override;
    void Update() override;

    void StartTimer(float startTime);
    void PauseTimer();
    void StopTimer();
    void ResumeTimer();
    void ResetTimer();
    std::string GetTImeValueFormated();
    void HideHurry();

    // Delayed-call targets.
    void TimerTickMS();
    // Spelled as scenes, scripts and stored data know it; keep it (docs/architecture.md).
    void InitHuury();

private:
    void ScheduleTicks();
    void ShowTimerText(const std::string& text);
    engine::Component* LevelController();

    bool reportedNoTimerText_ = false;
    // What the last Update worked from: while all of it holds, another would change nothing.
    struct Shown {
        float time = 0.0f;
        bool hurry = false;
        bool checkPointFormat = false;
        const engine::Text* widget = nullptr;
        bool valid = false;
    } shown_;
};

}  // namespace zunk
