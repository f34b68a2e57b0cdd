/*
 * Works out UI rectangles on demand from anchors, pivot and offsets, caching nothing. AreaOf and
 * parentRect call each other up the hierarchy until a root canvas or the top ends the climb, and
 * RectIn then places each rectangle on the way back down. The setters change only the stored
 * fields, so later reads pick up the new values.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace engine {

ENGINE_REFLECT(RectTransform) {
    ENGINE_FIELD(anchorMin);
    ENGINE_FIELD(anchorMax);
    ENGINE_FIELD(pivot);
    ENGINE_FIELD(anchoredPosition);
    ENGINE_FIELD(sizeDelta);
    ENGINE_METHOD(StretchToParent);
}

Rect RectTransform::AreaOf(const Transform& t) {
    const GameObject& go = t.gameObject();
    if (const Canvas* c = go.GetComponent<Canvas>(); c && c->isRootCanvas()) return c->RootRect();
    if (const RectTransform* rt = go.GetComponent<RectTransform>()) return rt->RectIn(rt->parentRect());
    return t.parent() ? AreaOf(*t.parent()) : Rect{};
}

Rect RectTransform::GetCanvasRect() const {
    return AreaOf(transform());
}

Rect RectTransform::parentRect() const {
    const Transform* parent = transform().parent();
    return parent ? AreaOf(*parent) : Rect{};
}

Rect RectTransform::RectIn(const Rect& parent) const {
    // A parent 200 wide at x 0, with anchors 0 and 1, sizeDelta -20 and pivot 0.5, gives size 180
    // and a low edge at 10.
    Vector2 lowAnchor = parent.min() + anchorMin * parent.size();
    Vector2 highAnchor = parent.min() + anchorMax * parent.size();
    Vector2 span = highAnchor - lowAnchor;
    Vector2 size = span + sizeDelta;
    Vector2 pivotAt = lowAnchor + span * pivot + anchoredPosition;
    Vector2 low = pivotAt - size * pivot;
    return Rect{low.x, low.y, size.x, size.y};
}

Rect RectTransform::rect() const {
    Rect r = GetCanvasRect();
    return Rect{-r.width * pivot.x, -r.height * pivot.y, r.width, r.height};
}

Canvas* RectTransform::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

void RectTransform::SetOffsetMin(Vector2 value) {
    Vector2 offset = value - offsetMin();
    sizeDelta -= offset;
    // Together with the size change this leaves offsetMax where it was, so only the lower left
    // corner moves.
    anchoredPosition += offset * (Vector2(1.0f) - pivot);
}

void RectTransform::SetOffsetMax(Vector2 value) {
    Vector2 offset = value - offsetMax();
    sizeDelta += offset;
    anchoredPosition += offset * pivot;
}

void RectTransform::SetSizeWithCurrentAnchors(Vector2 size) {
    Rect parent = parentRect();
    Vector2 span = (anchorMax - anchorMin) * parent.size();
    sizeDelta = size - span;
}

void RectTransform::StretchToParent() {
    StretchToParentInset(0.0f, 0.0f, 0.0f, 0.0f);
}

void RectTransform::StretchToParentInset(float left, float right, float top, float bottom) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    SetOffsetMin({left, bottom});
    // Offsets grow towards the upper right, so insets from those sides are negated.
    SetOffsetMax({-right, -top});
}

}  // namespace engine
