/*
 * Gathers step times and, once a window of everySeconds has passed, prints their count, median and
 * maximum and starts afresh.
 */
#include "game/FrameTimeLog.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace zunk {

FrameTimeLog::FrameTimeLog(double everySeconds, std::ostream& out) : everySeconds_(everySeconds), out_(out) {}

void FrameTimeLog::Record(double stepMs, double nowSeconds) {
    // A negative start means no window is open yet; a time before the start reopens the window
    // there, so a clock set back cannot hold up the output.
    if (windowStart_ < 0.0 || nowSeconds < windowStart_) windowStart_ = nowSeconds;
    stepsMs_.push_back(stepMs);
    if (nowSeconds - windowStart_ < everySeconds_) return;
    Flush();
    // The next window starts at this frame, not at a fixed multiple: with 5 s windows, one opened
    // at 10 and closed by a frame at 17 is followed by one from 17.
    windowStart_ = nowSeconds;
}

void FrameTimeLog::Flush() {
    if (stepsMs_.empty()) return;
    // For an even count this is the upper of the two middle values: index 2 of 4. nth_element
    // reorders the list, which does no harm since neither figure depends on frame order.
    const auto middle = stepsMs_.begin() + static_cast<std::ptrdiff_t>(stepsMs_.size() / 2);
    std::nth_element(stepsMs_.begin(), middle, stepsMs_.end());
    const double median = *middle;
    const double slowest = *std::max_element(stepsMs_.begin(), stepsMs_.end());
    char line[128];
    std::snprintf(line, sizeof line, "frame stats: %zu frames, median %.3f ms, slowest %.3f ms",
                  stepsMs_.size(), median, slowest);
    out_ << line << std::endl;
    stepsMs_.clear();
}

}  // namespace zunk
