#pragma once
#include "platform/core/Component.h"
#include "platform/services/Math.h"

namespace engine {

class Canvas;

// An axis-aligned rectangle: (x, y) is its lower left corner. In canvas units wherever the UI
// uses it.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // The lower and left edges belong to the rectangle, the upper and right ones to the next, so
    // two widgets side by side never both contain a point. An empty or inverted one contains none.
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }

    friend bool operator==(const Rect&, const Rect&) = default;
};

// The rectangle of a UI object, placed relative to its parent's rectangle. Canvas space is in
// units of the canvas's reference resolution, origin at the lower left, y up (a renderer or a
// pointer in window pixels flips and scales into it).
//
// The anchors are fractions of the parent rectangle; where they differ the rectangle stretches
// with the parent. sizeDelta is the size beyond the anchors' span, anchoredPosition the pivot's
// offset from the anchor point (the anchors' span at the pivot's fractions). The Transform's own
// position and scale do not move UI rectangles.
class RectTransform : public Component {
    ENGINE_COMPONENT(RectTransform, Component)
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f, 0.0f};  // canvas units
    Vector2 sizeDelta{100.0f, 100.0f};     // canvas units

    // In canvas space. A root canvas's object covers the whole canvas whatever its anchors say.
    Rect GetCanvasRect() const;
    // Relative to the pivot, as a renderer draws it around the object's origin.
    Rect rect() const;
    // The rectangle this one is placed in: the parent's, or the canvas's when the parent has none.
    Rect parentRect() const;
    // This rectangle when the parent's is `parent`.
    Rect RectIn(const Rect& parent) const;
    bool Contains(Vector2 canvasPoint) const { return GetCanvasRect().Contains(canvasPoint); }

    // The nearest enclosing canvas (on this object or above); null outside any.
    Canvas* canvas() const;

    // Corners relative to their anchors: lower left to anchorMin, upper right to anchorMax.
    Vector2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    Vector2 offsetMax() const { return anchoredPosition + sizeDelta * (Vector2(1.0f) - pivot); }
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);
    // Gives the rectangle this size with the anchors it has.
    void SetSizeWithCurrentAnchors(Vector2 size);
    // Fills the parent rectangle exactly (anchors at its corners, no offsets).
    void StretchToParent();
    // Fills the parent rectangle less a margin on each side.
    void StretchToParentInset(float left, float right, float top, float bottom);

    // The rectangle an object's children are placed in: its own RectTransform's, a root canvas's
    // whole area, or else its parent's (empty at the top).
    static Rect AreaOf(const Transform& t);
};

}  // namespace engine
