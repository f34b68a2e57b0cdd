#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"

namespace zunk {

// The back key of a scene with an exit dialog: the first press opens the dialog from its
// template, the next closes it. A dialog its own button closed is gone, so the next press opens
// a new one.
class ExitDialogueToggle : public engine::Component {
    ENGINE_COMPONENT(ExitDialogueToggle, engine::Component)
public:
    engine::Prefab ExitDialogue;
    engine::Ref<engine::GameObject> ExitDialogueInstance;

    void Update() override;

protected:
    // A dialog already open stays the only one.
    void OpenExitDialogue();
    void CloseExitDialogue();
};

}  // namespace zunk
