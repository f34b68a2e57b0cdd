#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"

namespace zunk {

// Waits in a scene for the decision to show the update dialogue
// (AdInitializer::WillShowUpdateDialogueOnMainMenu), clears it and places one copy of the dialogue template.
// Clearing the flag first means one decision places at most one dialogue, in the first watching scene that
// runs after it.
class UpdateDialogueShowTest : public engine::Component {
    ENGINE_COMPONENT(UpdateDialogueShowTest, engine::Component)
public:
    engine::Prefab UpdateDialogue;
    engine::Ref<engine::GameObject> UpdateDialogueInstance;

    void Update() override;
};

}  // namespace zunk
