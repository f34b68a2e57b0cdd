#pragma once

namespace engine {

// Rendering quality knobs; stored here, applied by the windowed backend.
class QualitySettings {
public:
    // 0 = no vertical sync, 1..4 = present every Nth vertical blank.
    static int vSyncCount();
    // Values outside 0..4 are clamped with a warning.
    static void SetVSyncCount(int count);

    static void ResetForTests();
};

}  // namespace engine
