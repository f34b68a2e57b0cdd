#pragma once

namespace engine {

// Frame time and the global time scale. Delayed calls, repeating calls and timed waits run on
// scaled time: a scale of 0 freezes them, 0.01 stretches them a hundredfold.
class Time {
public:
    static float timeScale();
    // Negative scales are refused (logged) and read as 0.
    static void SetTimeScale(float scale);
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    static float fixedDeltaTime() { return kFixedDeltaTime; }
    static long long frameCount();

    static constexpr float kFixedDeltaTime = 0.02f;  // s of scaled time per fixed step
    // Scheduled times within this much of now count as due, so 1.2f seconds is 72 frames.
    static constexpr double kDueTolerance = 1e-6;  // s

    // Engine side: the frame loop advances time and resets it for a new run.
    static void BeginFrame(double unscaledFrameSeconds);
    static void SetInFixedStep(bool inFixedStep);
    static void Reset();
};

}  // namespace engine
