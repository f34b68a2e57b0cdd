#pragma once

namespace engine {

// How many whole simulation frames real time asks for, and how long to hold a drawn frame back
// for a frame-rate cap. The simulation itself never sees real time: it steps whole frames.
class FramePacer {
public:
    // After a stall (a slow frame, a dragged window) at most this many frames are made up at
    // once; the rest of the lost time is dropped, so the game slows down instead of spiralling.
    static constexpr int kMaxCatchUp = 5;

    explicit FramePacer(double frameSeconds = 1.0 / 60.0) : frameSeconds_(frameSeconds) {}

    // Real seconds since the previous call; the frames to step now (0..kMaxCatchUp).
    int Advance(double realSeconds);
    // Real time not yet stepped, 0..one frame.
    double pendingSeconds() const { return accumulated_; }

    // Seconds to wait before drawing, `sinceLastDraw` seconds after the previous draw, to keep
    // to `framesPerSecond` (0 or less: no cap).
    static double WaitBeforeDraw(double framesPerSecond, double sinceLastDraw);

private:
    double frameSeconds_;
    double accumulated_ = 0.0;
};

}  // namespace engine
