#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/services/Log.h"

namespace engine {

ENGINE_REFLECT(CanvasGroup) {
    ENGINE_FIELD(alpha);
    ENGINE_FIELD(interactable);
    ENGINE_FIELD(blocksRaycasts);
    ENGINE_FIELD(ignoreParentGroups);
}

namespace {

// Every group in existence, in the order they were made (so, per object, in component order). A
// scene holds a handful, so the UI's per-frame lookups up the hierarchy scan this short list
// rather than every component of every ancestor.
std::vector<const CanvasGroup*>& LiveGroups() {
    static auto* groups = new std::vector<const CanvasGroup*>();  // outlives static destruction
    return *groups;
}

}  // namespace

CanvasGroup::CanvasGroup() {
    LiveGroups().push_back(this);
}

CanvasGroup::~CanvasGroup() {
    std::erase(LiveGroups(), this);
}

void CanvasGroup::SetAlpha(float value) {
    if (std::isnan(value)) {
        Log::Error("CanvasGroup alpha on " + name() + " cannot be NaN; it stays " + FormatFloat(alpha));
        return;
    }
    alpha.Store(std::clamp(value, 0.0f, 1.0f));
}

namespace {

// Combines the enabled groups of one object into `state`; true when one of them ignores the
// groups above it.
bool CombineOwn(const GameObject& go, CanvasGroupState& state) {
    bool stops = false;
    for (const CanvasGroup* g : LiveGroups()) {
        if (&g->gameObject() != &go || g->IsDestroyed() || !g->enabled()) continue;
        state.alpha *= g->alpha;
        state.interactable = state.interactable && g->interactable;
        state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
        stops = stops || g->ignoreParentGroups;
    }
    return stops;
}

}  // namespace

CanvasGroupState CanvasGroup::EffectiveState(const GameObject& go) {
    CanvasGroupState state;
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (CombineOwn(t->gameObject(), state)) break;
    return state;
}

CanvasGroupState CanvasGroup::Enter(const CanvasGroupState& outer, const GameObject& go) {
    CanvasGroupState own;
    bool stops = CombineOwn(go, own);
    if (stops) return own;
    return CanvasGroupState{outer.alpha * own.alpha, outer.interactable && own.interactable,
                            outer.blocksRaycasts && own.blocksRaycasts};
}

const CanvasGroup* CanvasGroup::BlockingInteraction(const GameObject& go) {
    // Widgets ask every frame; with no group switched off for interaction, none can block.
    const auto& groups = LiveGroups();
    if (std::none_of(groups.begin(), groups.end(), [](const CanvasGroup* g) {
            return !g->interactable && !g->IsDestroyed() && g->enabled();
        }))
        return nullptr;
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        bool stops = false;
        for (const CanvasGroup* g : LiveGroups()) {
            if (&g->gameObject() != &t->gameObject() || g->IsDestroyed() || !g->enabled()) continue;
            if (!g->interactable) return g;
            stops = stops || g->ignoreParentGroups;
        }
        if (stops) break;
    }
    return nullptr;
}

}  // namespace engine
