#pragma once
#include <string>
#include <vector>

#include "menus/ConditionType.h"
#include "menus/RateEvent.h"
#include "menus/RatingDialogueType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"

namespace zunk {

// The rating prompt, one per process (created in the first scene, kept across scene changes).
// At start it counts the launch and opens the dialog when the day rule (hours since a reference
// time) or the launch rule (launches counted) passes; named app events open it after their
// configured number of occurrences. Counters and times live in the preference store.
class RatingSystem : public engine::Component {
    ENGINE_COMPONENT(RatingSystem, engine::Component)
public:
    // The "Day" limits are hours.
    int OnLaunchDayLimit = 4;     // h
    int OnLaunchDayReminder = 6;  // h
    int OnLaunchLaunchLimit = 6;
    int OnLaunchLaunchReminder = 12;
    ConditionType LaunchConditionType = ConditionType::OR;
    std::vector<RateEvent> RatingEvents;
    float HoursSinceLastLaunch = 0.0f;             // h of the device clock
    float HoursSinceDayBasedRatingStarted = 0.0f;  // h of the device clock
    int LaunchCount = 0;
    engine::Prefab RatingDialoguePrefab;
    engine::Ref<engine::GameObject> RatingDialogueInstance;

    // The one live instance; null before the first scene has created it.
    static RatingSystem* Instance();
    // EventDidOccur on the live instance; without one the event is logged as an error and dropped.
    static void ReportEvent(std::string eventName);

    void Awake() override;
    void Start() override;

    // Counts one occurrence of a configured event; unlisted events are ignored.
    void EventDidOccur(std::string eventName);
    // Evaluates the day and launch rules and restarts the measure of each rule that fired.
    RatingDialogueType TestLaunchConditions();
    void ShowRatingUnconditionaly();

    void ResetDayBasedRatingTimeStart();
    void ResetLaunchCount();
    void StartDayBasedRatingRemindMeLatter();
    void StartLaunchCountRemindMeLatter();
    void StopDayBasedRatingRemindMeLatter();
    void StopLaunchCountRemindMeLatter();
    void StopDayBasedRatingRemindMeLatterAndReset();
    void StopLaunchCountRemindMeLatterAndReset();
    void ResetEventWithEventName(std::string eventName);

    static engine::Ref<RatingSystem> instance;

private:
    void LaunchCheck();
    void SetDialogueType(RatingDialogueType type);
};

}  // namespace zunk
