#include "ads/PrivacyPolicyCheck.h"

#include "ads/AdInitializer.h"
#include "platform/services/Log.h"

namespace zunk {

void PrivacyPolicyCheck::Update() {
    if (!AdInitializer::WillShowPrivacyDialogue) return;
    AdInitializer::WillShowPrivacyDialogue = false;
    if (!PrivacyDialogue) {
        engine::Log::Warning("PrivacyPolicyCheck on " + name() +
                             " has no dialogue template; nothing is shown");
        return;
    }
    PrivacyDialogueInstance = engine::Instantiate(PrivacyDialogue);
}

ENGINE_REFLECT(PrivacyPolicyCheck) {
    ENGINE_FIELD(PrivacyDialogue);
    ENGINE_FIELD(PrivacyDialogueInstance);
}

}  // namespace zunk
