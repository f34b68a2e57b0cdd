#include "platform/window/FramePacer.h"

#include <cmath>

namespace engine {

int FramePacer::Advance(double realSeconds) {
    if (std::isfinite(realSeconds) && realSeconds > 0.0) accumulated_ += realSeconds;
    // A hair under a frame counts as one, so a display at exactly 60 Hz steps every frame.
    constexpr double kTolerance = 1e-6;
    int frames = 0;
    while (accumulated_ + kTolerance >= frameSeconds_ && frames < kMaxCatchUp) {
        accumulated_ -= frameSeconds_;
        ++frames;
    }
    if (accumulated_ >= frameSeconds_) accumulated_ = 0.0;  // beyond the catch-up: dropped
    if (accumulated_ < 0.0) accumulated_ = 0.0;
    return frames;
}

double FramePacer::WaitBeforeDraw(double framesPerSecond, double sinceLastDraw) {
    if (!(framesPerSecond > 0.0)) return 0.0;
    const double wait = 1.0 / framesPerSecond - sinceLastDraw;
    return wait > 0.0 ? wait : 0.0;
}

}  // namespace engine
