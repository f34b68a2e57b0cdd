#pragma once

namespace engine {

// Where the time of a frame went, for the debug overlay. The runtime fills in the simulated
// step while `timed` is set (a window sets it for its lifetime); the window adds its drawing and
// the rate at which frames reach the screen. Headless runs read no clock, so all of it stays 0.
// Main thread only.
struct FrameStats {
    double updateMs = 0.0;         // Update, delayed calls, coroutines and LateUpdate of the last step
    double physicsMs = 0.0;        // the fixed steps of the last step
    double stepMs = 0.0;           // the whole last step
    double drawMs = 0.0;           // the draw passes of the last drawn frame
    double framesPerSecond = 0.0;  // drawn frames over the last whole second
    double stepsPerSecond = 0.0;   // simulated steps over the same second
    bool overlayShown = false;     // toggled with F3
    bool timed = false;            // whether the runtime measures its steps

    static FrameStats& Current();

    // Counts one drawn frame (after `drawMs` was set) and the steps run for it, at `nowSeconds` of
    // real time; the rates are refreshed once a second.
    void CountDrawnFrame(double nowSeconds, int steps);

private:
    double windowStart_ = -1.0;
    int framesInWindow_ = 0;
    int stepsInWindow_ = 0;
};

}  // namespace engine
