/*
 * Turns counts of drawn frames and simulated steps into per-second rates, measured over windows of
 * at least one second.
 */
#include "platform/core/FrameStats.h"

namespace engine {

FrameStats& FrameStats::Current() {
    static FrameStats stats;
    return stats;
}

void FrameStats::CountDrawnFrame(double nowSeconds, int steps) {
    // Opens a window on the first call, or again when time runs backwards, so span is never
    // negative.
    if (windowStart_ < 0.0 || nowSeconds < windowStart_) {
        windowStart_ = nowSeconds;
        framesInWindow_ = 0;
        stepsInWindow_ = 0;
    }
    ++framesInWindow_;
    stepsInWindow_ += steps;
    const double span = nowSeconds - windowStart_;
    if (span >= 1.0) {
        framesPerSecond = framesInWindow_ / span;
        stepsPerSecond = stepsInWindow_ / span;
        windowStart_ = nowSeconds;
        framesInWindow_ = 0;
        stepsInWindow_ = 0;
    }
}

}  // namespace engine
