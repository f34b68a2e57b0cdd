/*
 * Compares both objects with the toggle every frame and calls SetActive only on a mismatch, so a
 * change made elsewhere is also corrected.
 */
#include "presentation/TogleHandler.h"

namespace zunk {

void TogleHandler::Start() {
    Tog = GetComponent<engine::Toggle>();
}

void TogleHandler::Update() {
    const engine::Toggle* toggle = Tog.get();
    if (!toggle) return;
    const bool on = toggle->isOn;
    if (OnOn && OnOn->activeSelf() != on) OnOn->SetActive(on);
    if (OnOff && OnOff->activeSelf() == on) OnOff->SetActive(!on);
}

ENGINE_REFLECT(TogleHandler) {
    ENGINE_FIELD(OnOn);
    ENGINE_FIELD(OnOff);
    ENGINE_FIELD(Tog);
}

}  // namespace zunk
