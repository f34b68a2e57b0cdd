/*
 * Switches a flag, shows it through the checkmark's alpha and keeps its group in step. Writes and
 * presses lead to Set, where an active group may keep its last toggle on; after that come the
 * store, the checkmark, the group's other toggles and finally the listeners.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/GameObject.h"
#include "platform/ui/ToggleGroup.h"

namespace engine {

ENGINE_REFLECT(Toggle) {
    ENGINE_FIELD(isOn);
    ENGINE_FIELD(group);
    ENGINE_FIELD(graphic);
    ENGINE_METHOD(SetIsOnWithoutNotify);
    ENGINE_METHOD(Press);
}

void Toggle::Set(bool value, bool notify) {
    if (isOn == value) return;
    bool on = value;
    ToggleGroup* g = group.get().get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        // The last toggle on in a group that does not allow switching off stays on.
        if (!on && !g->allowSwitchOff && !g->AnyTogglesOnExcept(*this)) on = true;
    }
    if (on == isOn) return;
    // Stored before the group is told: the others may go off only because AnyTogglesOnExcept
    // already finds this one on.
    isOn.Store(on);
    ShowCheckmark();
    if (on && g && g->isActiveAndEnabled() && isActiveAndEnabled()) g->NotifyToggleOn(*this, notify);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::SetGroup(Ref<ToggleGroup> newGroup) {
    if (ToggleGroup* old = group.get().get()) old->UnregisterToggle(*this);
    group.Store(newGroup);
    ToggleGroup* g = newGroup.get();
    // A disabled toggle just remembers its group; OnEnable registers it.
    if (!g || !isActiveAndEnabled()) return;
    g->RegisterToggle(*this);
    if (isOn) g->NotifyToggleOn(*this, true);
}

bool Toggle::Press() {
    if (!CheckInteractable("be pressed")) return false;
    // Runs Set through the property; the press counts as done even if the group keeps the toggle
    // on.
    isOn = !isOn;
    return true;
}

void Toggle::ShowCheckmark() {
    if (Graphic* check = graphic.get()) check->tint.a = isOn ? 1.0f : 0.0f;
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group.get().get()) {
        g->RegisterToggle(*this);
        if (isOn && g->isActiveAndEnabled()) g->NotifyToggleOn(*this, true);
    }
    ShowCheckmark();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group.get().get()) g->UnregisterToggle(*this);
    Selectable::OnDisable();
}

void Toggle::Start() {
    ShowCheckmark();
}

}  // namespace engine
