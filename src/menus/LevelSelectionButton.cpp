/*
 * Both public methods go through SetOpen, so the control's interactable state and the padlock are
 * changed together and stay opposite.
 */
#include "menus/LevelSelectionButton.h"

#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

namespace zunk {

void LevelSelectionButton::LockButton() {
    SetOpen(false);
}

void LevelSelectionButton::UnlockButton() {
    SetOpen(true);
}

void LevelSelectionButton::SetOpen(bool open) {
    // The control may be a button or a toggle: whichever is present is set, and an absent one is
    // skipped.
    if (auto* button = GetComponent<engine::Button>()) button->interactable = open;
    if (auto* toggle = GetComponent<engine::Toggle>()) toggle->interactable = open;
    if (Lock) Lock->SetActive(!open);
}

ENGINE_REFLECT(LevelSelectionButton) {
    ENGINE_FIELD(Lock);
    ENGINE_FIELD(t);
    ENGINE_METHOD(LockButton);
    ENGINE_METHOD(UnlockButton);
}

}  // namespace zunk
