#include "level/Timer.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/services/Log.h"

namespace zunk {
namespace {

constexpr float kDefaultInterval = 7.0f;
constexpr float kUnitsPerSecond = 60.0f;
// The hurry band: about 11.7 to 10.8 s left.
constexpr float kHurryFrom = 650.0f;
constexpr float kHurryTo = 700.0f;
constexpr float kHurryHoldOff = 5.0f;
constexpr float kHurryShowFor = 5.0f;

// The count is read as a duration of that many seconds, rounded to the millisecond; its hour,
// minute and second fields then show the remaining real minutes, seconds and sixtieths. The last
// tick may leave the count below zero, which shows as zero.
std::string Format(float units, bool checkPointFormat) {
    double ms = std::round(static_cast<double>(units) * 1000.0);
    if (!(ms > 0.0)) ms = 0.0;  // negative or NaN
    if (ms > 1e18) ms = 1e18;   // whole days wrap away anyway
    const long long totalSeconds = static_cast<long long>(ms) / 1000;
    const long long hours = totalSeconds / 3600 % 24;
    const long long minutes = totalSeconds / 60 % 60;
    const long long seconds = totalSeconds % 60;
    char text[32];
    if (checkPointFormat)
        std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", hours, minutes, seconds);
    else
        std::snprintf(text, sizeof text, "%02lld:%02lld", hours, minutes);
    return text;
}

std::string FormatUnits(float units, bool checkPointFormat) {
    // Asked for twice a frame, for a count that changes a few times a second.
    static float lastUnits = 0.0f;
    static bool lastFormat = false;
    static std::string lastText;
    if (!lastText.empty() && std::memcmp(&units, &lastUnits, sizeof units) == 0 &&
        checkPointFormat == lastFormat)
        return lastText;
    lastText = Format(units, checkPointFormat);
    lastUnits = units;
    lastFormat = checkPointFormat;
    return lastText;
}

}  // namespace

void Timer::Start() {
    if (HurryText) HurryText->SetActive(false);
    // Holds the warning off while the level opens.
    isHurry = true;
    Invoke("InitHuury", kHurryHoldOff);
}

void Timer::Update() {
    CurrentTimeSeconds = CurrentTime / kUnitsPerSecond;
    // A stopped or slow clock shows the same time for many frames.
    const engine::Text* widget = TimerText.get();
    if (shown_.valid && std::memcmp(&shown_.time, &CurrentTime, sizeof CurrentTime) == 0 &&
        shown_.hurry == isHurry && shown_.checkPointFormat == isCheckPointFormat && shown_.widget == widget &&
        widget && widget->text == formatedTime)
        return;
    formatedTime = GetTImeValueFormated();
    ShowTimerText(formatedTime);
    shown_ = {CurrentTime, isHurry, isCheckPointFormat, widget, true};
}

void Timer::StartTimer(float startTime) {
    if (isRunning) CancelInvoke("TimerTickMS");
    ScheduleTicks();
    isRunning = true;
    CurrentTime = startTime;
    ShowTimerText(GetTImeValueFormated());
}

void Timer::PauseTimer() {
    if (!isRunning) return;
    isRunning = false;
    CancelInvoke("TimerTickMS");
}

void Timer::StopTimer() {
    PauseTimer();
}

void Timer::ResumeTimer() {
    if (isRunning) return;
    ScheduleTicks();
    isRunning = true;
}

void Timer::ResetTimer() {
    CurrentTime = MaxTime;
}

std::string Timer::GetTImeValueFormated() {
    std::string text = FormatUnits(CurrentTime, isCheckPointFormat);
    if (CurrentTime > kHurryFrom && CurrentTime <= kHurryTo && !isHurry) {
        isHurry = true;
        if (HurryText) HurryText->SetActive(true);
        Invoke("HideHurry", kHurryShowFor);
    } else if (CurrentTime > kHurryTo && isHurry) {
        HideHurry();
    }
    return text;
}

void Timer::HideHurry() {
    if (HurryText) HurryText->SetActive(false);
    isHurry = false;
}

void Timer::TimerTickMS() {
    CurrentTime -= Interval;
    // Ticks run after the frame's Update, so the display follows here to change on this frame.
    ShowTimerText(GetTImeValueFormated());
    if (CurrentTime <= 0.0f) {
        engine::Log::Info("Time's Up . . . . .. . . . .  .");
        CancelInvoke("TimerTickMS");
        if (engine::Component* controller = LevelController()) engine::CallMethod(*controller, "timeUp");
    }
}

void Timer::InitHuury() {
    isHurry = false;
}

void Timer::ScheduleTicks() {
    // A step of zero would never end the level, a negative one would count up, and one faster
    // than the engine repeats anything would never be scheduled.
    const bool tooFast = Interval > 0.0f && Interval / kUnitsPerSecond < engine::Runtime::kMinRepeatInterval;
    if (!(Interval > 0.0f) || !std::isfinite(Interval) || tooFast) {
        engine::Log::Error("Timer on " + name() + ": Interval " +
                           engine::FieldCodec<float>::ToText(Interval) +
                           (tooFast ? " is a shorter tick than the engine repeats"
                                    : " is not a positive number of time units") +
                           "; using " + engine::FieldCodec<float>::ToText(kDefaultInterval));
        Interval = kDefaultInterval;
    }
    const float step = Interval / kUnitsPerSecond;
    InvokeRepeating("TimerTickMS", step, step);
}

void Timer::ShowTimerText(const std::string& text) {
    if (engine::Text* widget = TimerText.get()) {
        if (widget->text != text) widget->text = text;
        reportedNoTimerText_ = false;
    } else if (!reportedNoTimerText_) {
        engine::Log::Error("Timer on " + name() + ": TimerText is not set; the remaining time is not shown");
        reportedNoTimerText_ = true;
    }
}

engine::Component* Timer::LevelController() {
    if (engine::Component* set = gController.get()) {
        if (set->GetType().FindMethod("timeUp")) return set;
        // Set by object name, the reference lands on the object's first component.
        for (const auto& c : set->gameObject().components())
            if (!c->IsDestroyed() && c->GetType().FindMethod("timeUp")) return c.get();
        engine::Log::Error("Timer on " + name() + ": gController '" + set->name() + "' has no timeUp");
        return nullptr;
    }
    const engine::TypeInfo* type = engine::TypeRegistry::Find("GameController");
    engine::Component* found = type ? engine::Runtime::Current().FindComponent(*type, false) : nullptr;
    if (found) {
        engine::Log::Warning("Timer on " + name() +
                             ": gController is not set; telling the scene's GameController");
    } else {
        engine::Log::Error("Timer on " + name() +
                           ": gController is not set and the scene has no GameController");
    }
    return found;
}

ENGINE_REFLECT(Timer) {
    ENGINE_FIELD(MaxTime);
    ENGINE_FIELD(CurrentTime);
    ENGINE_FIELD(CurrentTimeSeconds);
    ENGINE_FIELD(Interval);
    ENGINE_FIELD(formatedTime);
    ENGINE_FIELD(TimerText);
    ENGINE_FIELD(gController);
    ENGINE_FIELD(HurryText);
    ENGINE_FIELD(isHurry);
    ENGINE_FIELD(isRunning);
    ENGINE_FIELD(isCheckPointFormat);
    ENGINE_METHOD(StartTimer);
    ENGINE_METHOD(PauseTimer);
    ENGINE_METHOD(StopTimer);
    ENGINE_METHOD(ResumeTimer);
    ENGINE_METHOD(ResetTimer);
    ENGINE_METHOD(GetTImeValueFormated);
    ENGINE_METHOD(HideHurry);
    ENGINE_METHOD(TimerTickMS);
    ENGINE_METHOD(InitHuury);
}

}  // namespace zunk
