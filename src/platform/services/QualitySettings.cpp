#include "platform/services/QualitySettings.h"

#include <algorithm>
#include <string>

#include "platform/services/Log.h"

namespace engine {
namespace {

int& VSync() {
    static int count = 0;
    return count;
}

}  // namespace

int QualitySettings::vSyncCount() {
    return VSync();
}

void QualitySettings::SetVSyncCount(int count) {
    int clamped = std::clamp(count, 0, 4);
    if (clamped != count)
        Log::Warning("QualitySettings.vSyncCount: " + std::to_string(count) + " is outside 0..4, using " +
                     std::to_string(clamped));
    VSync() = clamped;
}

void QualitySettings::ResetForTests() {
    VSync() = 0;
}

}  // namespace engine
