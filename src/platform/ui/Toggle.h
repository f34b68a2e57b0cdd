#pragma once
#include "platform/core/Ref.h"
#include "platform/ui/Event.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Property.h"
#include "platform/ui/Selectable.h"

namespace engine {

class ToggleGroup;

// An on/off switch. In a group, at most one toggle is on (exactly one unless the group allows
// switching off).
class Toggle : public Selectable {
    ENGINE_COMPONENT(Toggle, Selectable)
public:
    // Writing it notifies onValueChanged when the value changes (see SetIsOnWithoutNotify).
    Property<Toggle, bool> isOn{this, &Toggle::SetIsOn, false};
    // Joining a group while on turns the group's other toggles off.
    Property<Toggle, Ref<ToggleGroup>> group{this, &Toggle::SetGroup};
    // The checkmark: shown (tint alpha 1) while on, hidden (0) while off. Not the targetGraphic,
    // whose tint the colour transition owns.
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    void SetGroup(Ref<ToggleGroup> newGroup);
    // Flips isOn (a group may keep its last toggle on); false when not interactable.
    bool Press() override;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void Set(bool value, bool notify);
    void ShowCheckmark();
};

}  // namespace engine
