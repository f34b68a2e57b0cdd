/*
 * Decides when the player is asked for a rating and opens the dialog. Awake keeps one instance
 * alive, and Start runs LaunchCheck, which turns stored times and counts into the fields
 * TestLaunchConditions compares with its limits. App events take a second path, from ReportEvent
 * to EventDidOccur, with a stored counter per event name. Both paths call ShowRatingUnconditionaly
 * before SetDialogueType, because the second writes into the dialog the first created.
 */
#include "menus/RatingSystem.h"

#include <limits>

#include "menus/RatingDialogueHandler.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Ascii.h"
#include "platform/services/Clock.h"
#include "platform/services/Log.h"
#include "platform/services/Math.h"

namespace zunk {

engine::Ref<RatingSystem> RatingSystem::instance;

namespace {

// These strings are the keys under which installs already hold their times and counts, so a
// changed spelling would make the stored values unreachable.
constexpr const char* kLastLaunchTime = "LastLaunchTime";
constexpr const char* kDayStart = "DayBasedRatingTimeStart";
constexpr const char* kLaunchedCount = "LaunchedCount";
constexpr const char* kDayReminder = "DayBasedRatingRemindMeLatterStarted";
constexpr const char* kLaunchReminder = "LaunchCountRemindMeLatterStarted";
constexpr const char* kDisabled = "RatingSystemDisabled";

// Holds at the largest int, because one more would overflow, which is undefined for a signed type:
// 5 gives 6, 2147483647 stays as it is.
int Incremented(int value) {
    return value == std::numeric_limits<int>::max() ? value : value + 1;
}

// A text that does not parse is the earliest time, so the hours since it are very large.
engine::DateTime StoredTime(const char* key, const std::string& text) {
    auto parsed = engine::DateTime::TryParse(text);
    if (parsed) return *parsed;
    if (!text.empty())
        engine::Log::Warning(std::string("Rating prompt: \"") + key + "\" holds an unreadable time \"" +
                             engine::ascii::Printable(text) + "\"; it counts as the earliest time");
    return engine::DateTime::MinValue();
}

float HoursBetween(engine::DateTime now, engine::DateTime then) {
    return static_cast<float>(now.TotalHoursSince(then));
}

}  // namespace

RatingSystem* RatingSystem::Instance() {
    return instance.get();
}

void RatingSystem::ReportEvent(std::string eventName) {
    if (RatingSystem* live = Instance()) {
        live->EventDidOccur(std::move(eventName));
        return;
    }
    engine::Log::Error("Rating prompt: the event \"" + engine::ascii::Printable(eventName) +
                       "\" was reported before the first scene created the RatingSystem; dropped");
}

void RatingSystem::Awake() {
    // A second RatingSystem removes its whole object and leaves the live one in charge. After
    // DestroyImmediate the method touches no member and returns, since this component is gone with
    // its object.
    if (RatingSystem* live = instance.get(); live && live != this) {
        engine::Log::Info("Destroying" + gameObject().name);
        const std::string keeper = live->gameObject().name;
        engine::DestroyImmediate(&gameObject());
        engine::Log::Info("Awake" + keeper);
        return;
    }
    engine::Log::Info("Assigning Gameobject");
    transform().SetParent(nullptr);
    instance = this;
    engine::DontDestroyOnLoad(&gameObject());
    engine::Log::Info(gameObject().name);
    engine::Log::Info("Awake" + gameObject().name);
}

void RatingSystem::Start() {
    LaunchCheck();
}

// The last launch time is read at the top and overwritten at the end, so the hours run from the
// previous launch. On a first launch the hour fields keep their initial 0, which cannot pass the
// default day limit of 4.
void RatingSystem::LaunchCheck() {
    const engine::DateTime now = engine::Clock::Now();
    const std::string last = engine::PlayerPrefs::GetString(kLastLaunchTime);
    const std::string dayStart = engine::PlayerPrefs::GetString(kDayStart);
    engine::Log::Info("Last Saved Time" + last);
    if (last.empty()) {
        engine::Log::Info("Game Is Launching For The First Time");
        engine::PlayerPrefs::SetString(kDayStart, now.ToString());
    } else {
        HoursSinceLastLaunch = HoursBetween(now, StoredTime(kLastLaunchTime, last));
        HoursSinceDayBasedRatingStarted = HoursBetween(now, StoredTime(kDayStart, dayStart));
    }
    engine::Log::Info("Hours Since Last Launch" + engine::FormatFloat(HoursSinceLastLaunch));
    engine::Log::Info("Hours Since HoursSinceDayBasedRatingStarted" +
                      engine::FormatFloat(HoursSinceDayBasedRatingStarted));

    // The launch is counted before the rules are tested, so the current one is included: with the
    // default limit of 6, the sixth launch passes.
    engine::PlayerPrefs::SetInt(kLaunchedCount, Incremented(engine::PlayerPrefs::GetInt(kLaunchedCount)));
    LaunchCount = engine::PlayerPrefs::GetInt(kLaunchedCount);

    const RatingDialogueType type = TestLaunchConditions();
    if (type != RatingDialogueType::None) {
        engine::Log::Info("Launch Conditions passed");
        ShowRatingUnconditionaly();
        SetDialogueType(type);
    }
    engine::PlayerPrefs::SetString(kLastLaunchTime, now.ToString());
}

RatingDialogueType RatingSystem::TestLaunchConditions() {
    const int d = engine::PlayerPrefs::GetInt(kDayReminder);
    const float hours = HoursSinceDayBasedRatingStarted;
    // The reminder flag picks the limit: 0 uses the first limit, 1 the reminder limit, and another
    // value passes neither, which turns the rule off. With the defaults and 5 hours gone, flag 0
    // passes (5 >= 4) and flag 1 does not (5 < 6).
    const bool dayPass = (d == 0 && hours >= static_cast<float>(OnLaunchDayLimit)) ||
                         (d == 1 && hours >= static_cast<float>(OnLaunchDayReminder));
    const int l = engine::PlayerPrefs::GetInt(kLaunchReminder);
    const bool launchPass =
        (l == 0 && LaunchCount >= OnLaunchLaunchLimit) || (l == 1 && LaunchCount >= OnLaunchLaunchReminder);

    const bool fire =
        LaunchConditionType == ConditionType::AND ? (dayPass && launchPass) : (dayPass || launchPass);
    RatingDialogueType result = RatingDialogueType::None;
    // A measure restarts here when its own rule passed and the combined condition held. With the
    // default limits under OR, 5 hours and 3 launches restart the day measure and leave the launch
    // count at 3; under AND they restart neither. When both pass, both restart and the launch
    // rule, handled last, names the result.
    if (fire) {
        if (dayPass) {
            ResetDayBasedRatingTimeStart();
            result = RatingDialogueType::DayBased;
        }
        if (launchPass) {
            ResetLaunchCount();
            result = RatingDialogueType::LaunchCountBased;
        }
    }
    engine::Log::Info("Testing Launch Conditions" + engine::FieldCodec<RatingDialogueType>::ToText(result));
    return result;
}

void RatingSystem::ShowRatingUnconditionaly() {
    engine::Log::Info("Showing Rating ");
    if (!RatingDialoguePrefab) {
        engine::Log::Error("Rating prompt: no dialog template is set on " + gameObject().name);
        return;
    }
    RatingDialogueInstance = engine::Instantiate(RatingDialoguePrefab);
}

void RatingSystem::SetDialogueType(RatingDialogueType type) {
    engine::GameObject* dialog = RatingDialogueInstance.get();
    if (!dialog) return;
    if (auto* handler = dialog->GetComponentInChildren<RatingDialogueHandler>(true)) {
        handler->Type = type;
    } else {
        engine::Log::Error("Rating prompt: the dialog " + dialog->name + " has no RatingDialogueHandler");
    }
}

// The event name is itself the preference key, so counts last across launches. With a limit of 3,
// the first two calls store 1 and 2, and the third stores 0 and goes on to the dialog. Two entries
// with the same name share one counter, and a single call adds one for each.
void RatingSystem::EventDidOccur(std::string eventName) {
    // By index: a dialog created below may run code that reaches back into this list.
    for (std::size_t i = 0; i < RatingEvents.size(); ++i) {
        if (RatingEvents[i].RateEventName != eventName) continue;
        const int limit = RatingEvents[i].RateEventLimit;
        const int n = Incremented(engine::PlayerPrefs::GetInt(eventName));
        engine::PlayerPrefs::SetInt(eventName, n);
        engine::Log::Info("Events Occured " + std::to_string(n) + " Total Events To Occor " +
                          std::to_string(limit) + " Event Name is " + eventName);
        if (n < limit) continue;
        // Reset ahead of the disabled check, so a disabled prompt still begins a new round of
        // counting.
        engine::PlayerPrefs::SetInt(eventName, 0);
        engine::Log::Info("Showing Event Based Rating Dialogue");
        if (engine::PlayerPrefs::GetInt(kDisabled) != 1) {
            engine::Log::Info("Showing Event Based Rating");
            ShowRatingUnconditionaly();
        }
        SetDialogueType(RatingDialogueType::EventBaseds);
    }
}

// Stores a new reference time but leaves HoursSinceDayBasedRatingStarted alone; the fresh measure
// shows at the next LaunchCheck.
void RatingSystem::ResetDayBasedRatingTimeStart() {
    engine::PlayerPrefs::SetString(kDayStart, engine::Clock::Now().ToString());
}
// LaunchCount likewise keeps its value for this run, and the next launch is stored as 1.
void RatingSystem::ResetLaunchCount() {
    engine::PlayerPrefs::SetInt(kLaunchedCount, 0);
}

// Measure and flag change together: the reminder limit, 6 hours by default, then runs from now
// rather than from the earlier reference time.
void RatingSystem::StartDayBasedRatingRemindMeLatter() {
    ResetDayBasedRatingTimeStart();
    engine::PlayerPrefs::SetInt(kDayReminder, 1);
}
void RatingSystem::StartLaunchCountRemindMeLatter() {
    ResetLaunchCount();
    engine::PlayerPrefs::SetInt(kLaunchReminder, 1);
}
// Clears the flag and keeps the running measure, so the first limit applies to the time already
// gone: 5 hours fail against 6 but pass against 4.
void RatingSystem::StopDayBasedRatingRemindMeLatter() {
    engine::PlayerPrefs::SetInt(kDayReminder, 0);
}
void RatingSystem::StopLaunchCountRemindMeLatter() {
    engine::PlayerPrefs::SetInt(kLaunchReminder, 0);
}
void RatingSystem::StopDayBasedRatingRemindMeLatterAndReset() {
    ResetDayBasedRatingTimeStart();
    engine::PlayerPrefs::SetInt(kDayReminder, 0);
}
void RatingSystem::StopLaunchCountRemindMeLatterAndReset() {
    ResetLaunchCount();
    engine::PlayerPrefs::SetInt(kLaunchReminder, 0);
}
// The name goes straight to the store as the key, without a look in RatingEvents, so it must match
// the name EventDidOccur counts under.
void RatingSystem::ResetEventWithEventName(std::string eventName) {
    engine::PlayerPrefs::SetInt(eventName, 0);
}

ENGINE_REFLECT(RatingSystem) {
    ENGINE_FIELD(OnLaunchDayLimit);
    ENGINE_FIELD(OnLaunchDayReminder);
    ENGINE_FIELD(OnLaunchLaunchLimit);
    ENGINE_FIELD(OnLaunchLaunchReminder);
    ENGINE_FIELD(LaunchConditionType);
    ENGINE_FIELD(RatingEvents);
    ENGINE_FIELD(HoursSinceLastLaunch);
    ENGINE_FIELD(HoursSinceDayBasedRatingStarted);
    ENGINE_FIELD(LaunchCount);
    ENGINE_FIELD(RatingDialoguePrefab);
    ENGINE_FIELD(RatingDialogueInstance);
    ENGINE_FIELD(instance);
    ENGINE_METHOD(ReportEvent);
    ENGINE_METHOD(EventDidOccur);
    ENGINE_METHOD(TestLaunchConditions);
    ENGINE_METHOD(ShowRatingUnconditionaly);
    ENGINE_METHOD(ResetDayBasedRatingTimeStart);
    ENGINE_METHOD(ResetLaunchCount);
    ENGINE_METHOD(StartDayBasedRatingRemindMeLatter);
    ENGINE_METHOD(StartLaunchCountRemindMeLatter);
    ENGINE_METHOD(StopDayBasedRatingRemindMeLatter);
    ENGINE_METHOD(StopLaunchCountRemindMeLatter);
    ENGINE_METHOD(StopDayBasedRatingRemindMeLatterAndReset);
    ENGINE_METHOD(StopLaunchCountRemindMeLatterAndReset);
    ENGINE_METHOD(ResetEventWithEventName);
    // Drops the static reference; Instance() then returns null until an Awake assigns it again.
    ENGINE_RESET([] { RatingSystem::instance.reset(); });
}

}  // namespace zunk
