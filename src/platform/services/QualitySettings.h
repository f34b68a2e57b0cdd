#pragma once
#include <string>
#include <vector>

namespace engine {

// What one quality level asks of the renderer.
struct QualityLevel {
    std::string name;
    bool shadows = true;
    int shadowMapSize = 2048;      // texels along a side of the shadow map
    float resolutionScale = 1.0f;  // 0.5..1 of the window's pixels the scene is drawn at
    int antiAliasing = 0;          // MSAA samples: 0, 2 or 4
};

// Rendering quality knobs; stored here, applied by the windowed backend.
class QualitySettings {
public:
    // 0 = no vertical sync, 1..4 = present every Nth vertical blank.
    static int vSyncCount();
    // Values outside 0..4 are clamped with a warning.
    static void SetVSyncCount(int count);

    // The named levels, lowest first: "Low", "Medium", "High", "Ultra".
    static const std::vector<QualityLevel>& levels();
    static std::vector<std::string> names();
    static int GetQualityLevel();
    // An index outside the levels is clamped with a warning. Without applyExpensiveChanges the
    // changes that rebuild render targets (anti-aliasing) wait until the renderer next rebuilds
    // them (see appliedAntiAliasing); the rest takes effect at once.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    // The chosen level's properties.
    static const QualityLevel& current();
    // The MSAA samples the render targets should have now: the chosen level's once an expensive
    // change was applied, else what they had.
    static int appliedAntiAliasing();
    // The renderer calls it when it rebuilds its targets anyway (a window resize, say).
    static void ApplyPendingExpensiveChanges();

    static void ResetForTests();
};

}  // namespace engine
