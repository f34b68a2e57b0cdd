#pragma once
#include "platform/core/Component.h"
#include "platform/ui/Property.h"

namespace engine {

class GameObject;

// What the groups around an object make of it.
struct CanvasGroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Fades, disables or lets the pointer pass through a whole subtree. Groups combine down the
// hierarchy (alphas multiply, the flags must all hold) until one ignores its parent groups.
// A disabled group has no effect.
class CanvasGroup : public Component {
    ENGINE_COMPONENT(CanvasGroup, Component)
public:
    CanvasGroup();
    ~CanvasGroup() override;

    // Clamped to 0..1 however it is set.
    Property<CanvasGroup, float> alpha{this, &CanvasGroup::SetAlpha, 1.0f};
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void SetAlpha(float value);

    // The combined state of the groups on the object and its ancestors.
    static CanvasGroupState EffectiveState(const GameObject& go);
    // The state inside `go` when `outer` holds around it: the same rule, one level at a time.
    static CanvasGroupState Enter(const CanvasGroupState& outer, const GameObject& go);
    // The nearest enabled group on the object or above it that makes it non-interactable
    // (respecting ignoreParentGroups); null when none does.
    static const CanvasGroup* BlockingInteraction(const GameObject& go);
};

}  // namespace engine
