#include "menus/ExitDialogueToggle.h"

#include "menus/ExitDialogueHandler.h"
#include "platform/core/Time.h"
#include "platform/services/Input.h"
#include "platform/services/Log.h"

namespace zunk {

ENGINE_REFLECT(ExitDialogueToggle) {
    ENGINE_FIELD(ExitDialogue);
    ENGINE_FIELD(ExitDialogueInstance);
}

namespace {

ExitDialogueHandler* OpenHandler(const engine::Ref<engine::GameObject>& dialog) {
    engine::GameObject* go = dialog.get();
    return go ? go->GetComponent<ExitDialogueHandler>() : nullptr;
}

}  // namespace

void ExitDialogueToggle::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    engine::Log::Info("Escape Button Pressed");
    // A dialog its own button closed in this frame still exists until the frame ends: closing it
    // again changes nothing.
    if (ExitDialogueInstance) {
        CloseExitDialogue();
    } else {
        OpenExitDialogue();
    }
}

void ExitDialogueToggle::OpenExitDialogue() {
    if (ExitDialogueInstance) return;
    engine::Log::Info("Instantiating Exit Dialogue");
    if (!ExitDialogue) {
        engine::Log::Error(GetType().name + " on " + gameObject().name + ": no exit dialog template to open");
        return;
    }
    ExitDialogueInstance = engine::Instantiate(ExitDialogue);
}

void ExitDialogueToggle::CloseExitDialogue() {
    // The dialog gives back the time scale it found; one without its handler cannot, so full time.
    if (ExitDialogueHandler* handler = OpenHandler(ExitDialogueInstance)) {
        handler->Close();
    } else {
        engine::Time::SetTimeScale(1.0f);
        engine::Destroy(ExitDialogueInstance.get());
    }
    ExitDialogueInstance.reset();
    engine::Log::Info("Destroy Exit Dialogue");
}

}  // namespace zunk
