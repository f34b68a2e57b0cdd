#include "game/scenes/AutopilotEngage.h"

#include "platform/core/Reflection.h"
#include "platform/services/Log.h"

namespace zunk {

ENGINE_REFLECT(AutopilotEngage) {
    ENGINE_FIELD(driver);
}

void AutopilotEngage::OnEnable() {
    engine::vehicle::AIDriver* ai = driver.get();
    if (!ai) {
        engine::Log::Warning("AutopilotEngage on " + name() + " has no driver; nothing to engage");
        return;
    }
    ai->SetEnabled(true);
    engine::Log::Info("Autopilot engaged on " + ai->name());
}

}  // namespace zunk
