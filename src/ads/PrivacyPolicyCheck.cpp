/*
 * Polls a shared AdInitializer flag each frame and answers a raised one by placing the dialogue
 * and telling ServerDialogues.
 */
#include "ads/PrivacyPolicyCheck.h"

#include "ads/AdInitializer.h"
#include "ads/ServerDialogues.h"
#include "platform/services/Log.h"

namespace zunk {

void PrivacyPolicyCheck::Update() {
    if (!AdInitializer::WillShowPrivacyDialogue) return;
    AdInitializer::WillShowPrivacyDialogue = false;
    if (!PrivacyDialogue) {
        engine::Log::Warning("PrivacyPolicyCheck on " + engine::QuoteForLog(name()) +
                             " has no dialogue template; nothing is shown");
        return;
    }
    // The instance is kept in a reflected field and tested, so a failed placement is not reported
    // as shown.
    PrivacyDialogueInstance = engine::Instantiate(PrivacyDialogue);
    if (PrivacyDialogueInstance) ServerDialogues::PrivacyDialogueShown();
}

ENGINE_REFLECT(PrivacyPolicyCheck) {
    ENGINE_FIELD(PrivacyDialogue);
    ENGINE_FIELD(PrivacyDialogueInstance);
}

}  // namespace zunk
