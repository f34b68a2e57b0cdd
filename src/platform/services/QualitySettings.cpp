/*
 * Holds the process-wide vertical sync count and quality level, and answers what the chosen level
 * asks for. A level change takes effect at once except for anti-aliasing, which can be held at its
 * earlier sample count until ApplyPendingExpensiveChanges releases it. Out-of-range input is
 * clamped with a warning, so stored values stay usable as they are.
 */
#include "platform/services/QualitySettings.h"

#include <algorithm>
#include <string>

#include "platform/services/Log.h"

namespace engine {
namespace {

// The level a process starts at, before any setting chose one.
constexpr int kDefaultLevel = 2;

struct QualityState {
    int vSync = 0;
    int level = kDefaultLevel;
    // Zero is a real sample count, so a negative value marks "nothing held".
    int appliedAntiAliasing = -1;  // < 0: the level's own
};

QualityState& State() {
    static QualityState state;
    return state;
}

}  // namespace

int QualitySettings::vSyncCount() {
    return State().vSync;
}

void QualitySettings::SetVSyncCount(int count) {
    int clamped = std::clamp(count, 0, 4);
    if (clamped != count)
        Log::Warning("QualitySettings.vSyncCount: " + std::to_string(count) + " is outside 0..4, using " +
                     std::to_string(clamped));
    State().vSync = clamped;
}

const std::vector<QualityLevel>& QualitySettings::levels() {
    // The position in the table is the level number, so kDefaultLevel 2 is "High".
    static const std::vector<QualityLevel> table = {
        {"Low", false, 512, 0.5f, 0},
        {"Medium", true, 1024, 0.75f, 0},
        {"High", true, 2048, 1.0f, 2},
        {"Ultra", true, 4096, 1.0f, 4},
    };
    return table;
}

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> out;
    for (const QualityLevel& level : levels()) out.push_back(level.name);
    return out;
}

int QualitySettings::GetQualityLevel() {
    return State().level;
}

void QualitySettings::SetQualityLevel(int index, bool applyExpensiveChanges) {
    const int last = static_cast<int>(levels().size()) - 1;
    const int clamped = std::clamp(index, 0, last);
    if (clamped != index)
        Log::Warning("QualitySettings: level " + std::to_string(index) + " is outside 0.." +
                     std::to_string(last) + ", using " + std::to_string(clamped) + " (" +
                     levels()[static_cast<std::size_t>(clamped)].name + ")");
    QualityState& state = State();
    // Must run before the level changes, because current() follows it. Going from High to Ultra
    // this way holds 2 samples until the release gives 4. A count already held is kept through
    // further deferred changes, as the targets still have it.
    if (!applyExpensiveChanges && state.appliedAntiAliasing < 0)
        state.appliedAntiAliasing = current().antiAliasing;
    state.level = clamped;
    if (applyExpensiveChanges) state.appliedAntiAliasing = -1;
}

const QualityLevel& QualitySettings::current() {
    // Needs no range check: the level starts inside the table and SetQualityLevel clamps it.
    return levels()[static_cast<std::size_t>(State().level)];
}

int QualitySettings::appliedAntiAliasing() {
    const int applied = State().appliedAntiAliasing;
    return applied < 0 ? current().antiAliasing : applied;
}

void QualitySettings::ApplyPendingExpensiveChanges() {
    State().appliedAntiAliasing = -1;
}

void QualitySettings::ResetForTests() {
    State() = QualityState{};
}

}  // namespace engine
