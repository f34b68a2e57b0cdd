/*
 * Moves a content rectangle behind a viewport and keeps a 0..1 position in step with it. Control
 * runs two ways: setting a position goes through Apply, which stores it and lets Place shift the
 * content, while Scroll and LateUpdate start from where the content is and let FollowContent
 * derive the position. Both paths save with Store, because assigning to the property would run its
 * setter and Apply again.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/services/Log.h"

namespace engine {

ENGINE_REFLECT(ScrollRect) {
    ENGINE_FIELD(content);
    ENGINE_FIELD(viewport);
    ENGINE_FIELD(horizontal);
    ENGINE_FIELD(vertical);
    ENGINE_FIELD(scrollSensitivity);
    ENGINE_FIELD(normalizedPosition);
    ENGINE_METHOD(SetNormalizedPositionWithoutNotify);
    ENGINE_METHOD(SetHorizontalNormalizedPosition);
    ENGINE_METHOD(SetVerticalNormalizedPosition);
    ENGINE_METHOD(Scroll);
}

namespace {
constexpr float kEpsilon = 1e-4f;

Vector2 Clamp01(Vector2 v) {
    return {std::clamp(v.x, 0.0f, 1.0f), std::clamp(v.y, 0.0f, 1.0f)};
}
bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

Vector2 ScrollRect::ScrollRange() const {
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (!c || !v) return {0.0f, 0.0f};
    return c->GetCanvasRect().size() - v->GetCanvasRect().size();
}

// Puts the content where `position` says: its lower left corner `position × range` below and
// left of the viewport's.
void ScrollRect::Place(Vector2 position, bool onX, bool onY) {
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (!c || !v) return;
    Rect view = v->GetCanvasRect();
    Rect now = c->GetCanvasRect();
    // With a view 100 wide at 0 and a content 300 wide, position 0.5 wants the content's left edge
    // at -100, and position 1 at -200, where the right edges meet. A content 60 wide has range
    // -40, so position 1 puts it at +40, against the right side.
    Vector2 want = view.min() - position * (now.size() - view.size());
    Vector2 move = want - now.min();
    if (onX) c->anchoredPosition.x += move.x;
    if (onY) c->anchoredPosition.y += move.y;
}

void ScrollRect::Apply(Vector2 position, bool notify) {
    // Tested before clamping, since std::clamp lets NaN through and it would end up in the
    // content's anchoredPosition.
    if (!Finite(position)) {
        Log::Error("ScrollRect " + name() + " refuses the position " + ToString(position) + ": not finite");
        return;
    }
    position = Clamp01(position);
    // Compared before Store overwrites the old position.
    bool changed =
        glm::any(glm::greaterThan(glm::abs(position - normalizedPosition.get()), Vector2(kEpsilon)));
    normalizedPosition.Store(position);
    // Without a content or view Place does nothing, so the stored position waits for LateUpdate to
    // carry it out.
    placePending_ = !content.get() || !View();
    Place(position, true, true);
    if (changed && notify) onValueChanged.Invoke(position);
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    Apply(position, true);
}
void ScrollRect::SetNormalizedPositionWithoutNotify(Vector2 position) {
    Apply(position, false);
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    Apply(Vector2(x, normalizedPosition->y), true);
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
    Apply(Vector2(normalizedPosition->x, y), true);
}

void ScrollRect::Scroll(Vector2 wheelDelta) {
    RectTransform* c = content.get();
    if (!c || !View() || !Finite(wheelDelta)) return;
    // Scrolling up shows what is above, so the content moves down.
    if (horizontal) c->anchoredPosition.x -= wheelDelta.x * scrollSensitivity;
    // At sensitivity 20 one step up lowers the content by 20 units; with a range of 200 that
    // raises the position by 0.1.
    if (vertical) c->anchoredPosition.y -= wheelDelta.y * scrollSensitivity;
    FollowContent();
}

// Reads the position back from where the content is, pulling it back inside the bounds.
void ScrollRect::FollowContent() {
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (!c || !v) return;
    Rect view = v->GetCanvasRect();
    Rect now = c->GetCanvasRect();
    Vector2 range = now.size() - view.size();
    Vector2 position = normalizedPosition;
    const bool axes[2] = {horizontal, vertical};
    for (int i = 0; i < 2; ++i) {
        if (!axes[i] || range[i] <= kEpsilon) continue;  // a smaller content keeps its side
        // View edge 0, content edge -50 and range 200 give 0.25. A content edge at +30 gives
        // -0.15, which clamps to 0, and Place then pulls the content back to the edge.
        position[i] = std::clamp((view.min()[i] - now.min()[i]) / range[i], 0.0f, 1.0f);
    }
    Place(position, horizontal, vertical);
    bool changed =
        glm::any(glm::greaterThan(glm::abs(position - normalizedPosition.get()), Vector2(kEpsilon)));
    normalizedPosition.Store(position);
    if (changed) onValueChanged.Invoke(position);
}

void ScrollRect::LateUpdate() {
    // Has to run before FollowContent, which would replace the waiting position with one read from
    // the content's unplaced spot.
    if (placePending_ && content.get() && View()) {
        placePending_ = false;
        Place(normalizedPosition, true, true);
    }
    FollowContent();
}

}  // namespace engine
