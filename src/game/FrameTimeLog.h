#pragma once
#include <iosfwd>
#include <vector>

namespace zunk {

// Prints how long the frames of each stretch of real time took, for long unattended runs: every
// `everySeconds` one line "frame stats: N frames, median X ms, slowest Y ms". The caller hands in
// each frame's step time and the real time it ended at, so the log itself reads no clock.
class FrameTimeLog {
public:
    FrameTimeLog(double everySeconds, std::ostream& out);

    void Record(double stepMs, double nowSeconds);
    // Prints what was recorded since the last line, if anything (the end of a run).
    void Flush();

private:
    double everySeconds_;
    std::ostream& out_;
    double windowStart_ = -1.0;
    std::vector<double> stepsMs_;
};

}  // namespace zunk
