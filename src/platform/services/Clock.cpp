#include "platform/services/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/services/Log.h"

namespace engine {
namespace {

struct ClockState {
    bool overridden = false;
    DateTime whole;         // the overridden time to the second
    double fraction = 0.0;  // and the part of a second already run, in [0, 1)
};

ClockState& State() {
    static ClockState state;
    return state;
}

DateTime SystemLocalNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    if (!localtime_r(&now, &local)) {
        Log::Error("Clock: the local time is not available");
        return DateTime::MinValue();
    }
    // tm_sec may be 60 during a leap second.
    const int second = local.tm_sec > 59 ? 59 : local.tm_sec;
    return DateTime::FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                               local.tm_min, second);
}

void AddToOverride(double seconds) {
    ClockState& s = State();
    // Beyond the whole calendar range everything saturates anyway.
    constexpr double kLimit = 4.0e11;
    double total = s.fraction + std::fmax(-kLimit, std::fmin(kLimit, seconds));
    // Frame times like 1/60 do not sum exactly; a hair below a whole second counts as whole.
    double whole = std::floor(total + 1e-9);
    s.fraction = std::fmax(0.0, total - whole);
    s.whole = s.whole.AddSeconds(static_cast<std::int64_t>(whole));
}

}  // namespace

DateTime Clock::Now() {
    const ClockState& s = State();
    return s.overridden ? s.whole : SystemLocalNow();
}

void Clock::Set(DateTime now) {
    ClockState& s = State();
    s.overridden = true;
    s.whole = now;
    s.fraction = 0.0;
}

void Clock::Tick(double unscaledSeconds) {
    if (!State().overridden || !std::isfinite(unscaledSeconds) || unscaledSeconds <= 0.0) return;
    AddToOverride(unscaledSeconds);
}

void Clock::Advance(double seconds) {
    if (!std::isfinite(seconds)) {
        Log::Error("Clock.Advance: the amount must be a finite number");
        return;
    }
    if (!State().overridden) Set(SystemLocalNow());
    AddToOverride(seconds);
}

void Clock::ClearOverride() {
    State() = ClockState{};
}

bool Clock::IsOverridden() {
    return State().overridden;
}

}  // namespace engine
