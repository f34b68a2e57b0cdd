/*
 * Holds references to the toggles that joined and switches off the rest when one goes on. It acts
 * by writing to the toggles, whose Set in turn asks AnyTogglesOnExcept and allowSwitchOff here, so
 * the two classes call into each other. References can turn null, which is why the loops test
 * them.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Toggle.h"

namespace engine {

ENGINE_REFLECT(ToggleGroup) {
    ENGINE_FIELD(allowSwitchOff);
    ENGINE_METHOD(AnyTogglesOn);
    ENGINE_METHOD(SetAllTogglesOff);
    ENGINE_METHOD(EnsureValidState);
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    // Null entries are dropped and a second registration adds nothing, so join order is kept; that
    // order decides which toggle counts as first.
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
    if (std::find(toggles_.begin(), toggles_.end(), &toggle) == toggles_.end())
        toggles_.emplace_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t == &toggle; });
}

bool ToggleGroup::AnyTogglesOn() const {
    return GetFirstActiveToggle() != nullptr;
}

bool ToggleGroup::AnyTogglesOnExcept(const Toggle& toggle) const {
    for (const auto& t : toggles_)
        if (t && t.get() != &toggle && t->isOn) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (const auto& t : toggles_)
        if (t && t->isOn) on.push_back(t.get());
    return on;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (const auto& t : toggles_)
        if (t && t->isOn) return t.get();
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool allowed = allowSwitchOff;
    allowSwitchOff = true;  // so the last one can go off too
    // A copy, since listeners called from the loop may add or remove toggles.
    std::vector<Ref<Toggle>> members = toggles_;
    for (auto& t : members) {
        if (!t) continue;
        if (sendCallback) {
            t->isOn = false;
        } else {
            t->SetIsOnWithoutNotify(false);
        }
    }
    allowSwitchOff = allowed;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    // Callbacks may change the membership; walk a copy.
    std::vector<Ref<Toggle>> members = toggles_;
    // Switching a toggle off doesn't itself lead back here, as Toggle::Set calls this method just
    // for a toggle going on.
    for (auto& t : members) {
        if (!t || t.get() == &toggle) continue;
        if (sendCallback) {
            t->isOn = false;
        } else {
            t->SetIsOnWithoutNotify(false);
        }
    }
}

void ToggleGroup::EnsureValidState() {
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
    if (!allowSwitchOff && !AnyTogglesOn() && !toggles_.empty()) toggles_.front()->isOn = true;
    // With several on, the first to join wins: if B and C are on, B stays and C goes off. With
    // none on there is nothing to do.
    if (Toggle* first = GetFirstActiveToggle()) NotifyToggleOn(*first, true);
}

void ToggleGroup::OnEnable() {
    EnsureValidState();
}
void ToggleGroup::Start() {
    // Repeats the check for toggles that joined after OnEnable.
    EnsureValidState();
}

}  // namespace engine
