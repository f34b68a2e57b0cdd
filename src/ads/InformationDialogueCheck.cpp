/*
 * Polls a shared AdInitializer flag each frame, turns a raised flag into a dialogue on screen and
 * reports that to ServerDialogues.
 */
#include "ads/InformationDialogueCheck.h"

#include "ads/AdInitializer.h"
#include "ads/ServerDialogues.h"
#include "platform/services/Log.h"

namespace zunk {

void InformationDialogueCheck::Update() {
    if (!AdInitializer::WillShowInformationDialogue) return;
    AdInitializer::WillShowInformationDialogue = false;
    if (!InformationDialogue) {
        engine::Log::Warning("InformationDialogueCheck on " + engine::QuoteForLog(name()) +
                             " has no dialogue template; nothing is shown");
        return;
    }
    InformationDialogueInstance = engine::Instantiate(InformationDialogue);
    // Reported only when a copy was really placed; without one the decision is used up and no
    // report is made.
    if (InformationDialogueInstance) ServerDialogues::InformationDialogueShown();
}

ENGINE_REFLECT(InformationDialogueCheck) {
    ENGINE_FIELD(InformationDialogue);
    ENGINE_FIELD(InformationDialogueInstance);
}

}  // namespace zunk
