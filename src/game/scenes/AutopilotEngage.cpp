/*
 * Settles whether the AI driver steers the car, from the launch option and a later override held
 * in one static shared by all instances.
 */
#include "game/scenes/AutopilotEngage.h"

#include "game/LaunchOptions.h"
#include "platform/core/Reflection.h"
#include "platform/core/Runtime.h"
#include "platform/services/Log.h"

namespace zunk {

std::optional<bool> AutopilotEngage::chosen_;

ENGINE_REFLECT(AutopilotEngage) {
    ENGINE_FIELD(driver);
    ENGINE_RESET(&AutopilotEngage::ResetClassState);
}

bool AutopilotEngage::Wanted() {
    // An explicit choice wins both ways: after Choose(false) the result is false even with the
    // launch option on.
    return chosen_.value_or(LaunchOptions::Current().autopilot);
}

void AutopilotEngage::Choose(bool on) {
    chosen_ = on;
    // Only a live engage object in play (switched on with the in-play interface) acts now.
    if (!engine::Runtime::HasCurrent()) return;
    if (AutopilotEngage* live = engine::FindObjectOfType<AutopilotEngage>()) live->Apply(on);
}

// When the autopilot is not wanted, the driver is left as it is, not switched off.
void AutopilotEngage::OnEnable() {
    if (Wanted()) Apply(true);
}

void AutopilotEngage::Apply(bool on) {
    engine::vehicle::AIDriver* ai = driver.get();
    if (!ai) {
        engine::Log::Warning("AutopilotEngage on " + name() + " has no driver; nothing to engage");
        return;
    }
    // Repeating a choice changes nothing and logs nothing.
    if (ai->enabled() == on) return;
    ai->SetEnabled(on);
    engine::Log::Info(on ? "Autopilot engaged on " + ai->name() : "Autopilot released " + ai->name());
}

}  // namespace zunk
