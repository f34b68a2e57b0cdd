#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {

class Toggle;

// Keeps at most one of its toggles on. Toggles join it through their group field while they are
// enabled. Without allowSwitchOff exactly one stays on: the group turns its first toggle on at
// start when none is, and the last one on can't be switched off.
class ToggleGroup : public Component {
    ENGINE_COMPONENT(ToggleGroup, Component)
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    bool AnyTogglesOnExcept(const Toggle& toggle) const;
    // The toggles that are on, in the order they joined.
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    const std::vector<Ref<Toggle>>& toggles() const { return toggles_; }
    void SetAllTogglesOff(bool sendCallback);
    // Turns the others off (notifying them when sendCallback is set).
    void NotifyToggleOn(Toggle& toggle, bool sendCallback);
    // Restores the group's rule after members changed: one toggle on unless switching off is
    // allowed, never more than one.
    void EnsureValidState();

    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);

    void OnEnable() override;
    void Start() override;

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
