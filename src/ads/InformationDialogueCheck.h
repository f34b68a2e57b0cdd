#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"

namespace zunk {

// Waits in a scene for the decision to show the information dialogue
// (AdInitializer::WillShowInformationDialogue), clears it and places one copy of the dialogue template.
// Clearing the flag first means one decision places at most one dialogue, in the first watching scene that
// runs after it.
class InformationDialogueCheck : public engine::Component {
    ENGINE_COMPONENT(InformationDialogueCheck, engine::Component)
public:
    engine::Prefab InformationDialogue;
    engine::Ref<engine::GameObject> InformationDialogueInstance;

    void Update() override;
};

}  // namespace zunk
