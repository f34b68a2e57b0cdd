/*
 * Works out which canvases head a UI tree, in what order they stack, and what area an object gives
 * its children. Drawing order and pointer order can both be derived from the same sorted list.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace engine {

ENGINE_REFLECT(Canvas) {
    ENGINE_FIELD(sortingOrder);
    ENGINE_FIELD(referenceResolution);
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    // There is no early exit: a canvas found higher up replaces the last one, which leaves the
    // outermost.
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return root;
}

std::vector<Canvas*> Canvas::RootCanvasesBottomFirst(const Runtime& runtime) {
    std::vector<Canvas*> roots;
    runtime.ForEachObject([&](GameObject& go) {
        if (!go.activeInHierarchy()) return;
        Canvas* c = go.GetComponent<Canvas>();
        if (c && c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    });
    // The stable sort keeps the visiting order among equal sortingOrder values.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

std::optional<Rect> Canvas::AreaInTree(const GameObject& go, const Rect& parentArea, bool isRoot) {
    const Canvas* canvas = go.GetComponent<Canvas>();
    // A root ignores parentArea, so a walk may start with an empty rectangle.
    if (isRoot && canvas) return canvas->RootRect();
    if (canvas && !canvas->enabled()) return std::nullopt;
    if (const RectTransform* rt = go.GetComponent<RectTransform>()) return rt->RectIn(parentArea);
    return parentArea;
}

}  // namespace engine
