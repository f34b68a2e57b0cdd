/*
 * Keeps one process-wide clock in a function-local static that the accessors read. BeginFrame
 * advances it, adding real seconds to the unscaled total and scaled seconds to the scaled one, so
 * a scale set mid-frame first counts at the next BeginFrame. While the fixed-step flag is set,
 * deltaTime gives the fixed step instead of the frame's length; the running totals ignore the
 * flag.
 */
#include "platform/core/Time.h"

#include <string>

#include "platform/core/Coroutine.h"
#include "platform/services/Log.h"

namespace engine {
namespace {

struct TimeState {
    float scale = 1.0f;
    double delta = 0.0;
    double unscaledDelta = 0.0;
    double time = 0.0;
    double unscaledTime = 0.0;
    long long frame = 0;
    bool inFixedStep = false;
};

TimeState& State() {
    static TimeState state;
    return state;
}

}  // namespace

float Time::timeScale() {
    return State().scale;
}

void Time::SetTimeScale(float scale) {
    // The negated comparison also catches NaN, which a plain `scale < 0` would let through.
    if (!(scale >= 0.0f)) {
        Log::Error("Time scale must be zero or positive; " + std::to_string(scale) + " was refused");
        scale = 0.0f;
    }
    State().scale = scale;
}

float Time::deltaTime() {
    const TimeState& s = State();
    return s.inFixedStep ? kFixedDeltaTime : static_cast<float>(s.delta);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(State().unscaledDelta);
}
float Time::time() {
    return static_cast<float>(State().time);
}
double Time::timeAsDouble() {
    return State().time;
}
float Time::unscaledTime() {
    return static_cast<float>(State().unscaledTime);
}
double Time::unscaledTimeAsDouble() {
    return State().unscaledTime;
}
long long Time::frameCount() {
    return State().frame;
}

void Time::BeginFrame(double unscaledFrameSeconds) {
    TimeState& s = State();
    ++s.frame;
    s.unscaledDelta = unscaledFrameSeconds;
    // At scale 0.5 a frame of 0.02 s adds 0.02 to unscaledTime and 0.01 to time.
    s.delta = unscaledFrameSeconds * s.scale;
    s.unscaledTime += unscaledFrameSeconds;
    s.time += s.delta;
}

void Time::SetInFixedStep(bool inFixedStep) {
    State().inFixedStep = inFixedStep;
}

void Time::Reset() {
    // Also puts the scale back to 1 and clears the fixed-step flag.
    State() = TimeState{};
}

namespace detail {
long long CurrentFrame() {
    return Time::frameCount();
}
double CurrentScaledTime() {
    return Time::timeAsDouble();
}
}  // namespace detail

}  // namespace engine
