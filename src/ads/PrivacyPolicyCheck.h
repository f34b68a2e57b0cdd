#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"

namespace zunk {

// Waits in a scene for the decision to show the privacy dialogue (AdInitializer::WillShowPrivacyDialogue),
// clears it and places one copy of the dialogue template. Clearing the flag first means one
// decision places at most one dialogue, in the first watching scene that runs after it.
class PrivacyPolicyCheck : public engine::Component {
    ENGINE_COMPONENT(PrivacyPolicyCheck, engine::Component)
public:
    engine::Prefab PrivacyDialogue;
    engine::Ref<engine::GameObject> PrivacyDialogueInstance;

    void Update() override;
};

}  // namespace zunk
