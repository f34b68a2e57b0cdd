/*
 * Polls the main-menu flag every frame and, once it is set, places the update dialogue and reports
 * that to ServerDialogues.
 */
#include "ads/UpdateDialogueShowTest.h"

#include "ads/AdInitializer.h"
#include "ads/ServerDialogues.h"
#include "platform/services/Log.h"

namespace zunk {

void UpdateDialogueShowTest::Update() {
    if (!AdInitializer::WillShowUpdateDialogueOnMainMenu) return;
    AdInitializer::WillShowUpdateDialogueOnMainMenu = false;
    if (!UpdateDialogue) {
        engine::Log::Warning("UpdateDialogueShowTest on " + engine::QuoteForLog(name()) +
                             " has no dialogue template; nothing is shown");
        return;
    }
    UpdateDialogueInstance = engine::Instantiate(UpdateDialogue);
    // Reported only when a copy exists; otherwise a pending skip-counter reset stays unwritten and
    // the turn is not used up.
    if (UpdateDialogueInstance) ServerDialogues::UpdateDialogueShown();
}

ENGINE_REFLECT(UpdateDialogueShowTest) {
    ENGINE_FIELD(UpdateDialogue);
    ENGINE_FIELD(UpdateDialogueInstance);
}

}  // namespace zunk
