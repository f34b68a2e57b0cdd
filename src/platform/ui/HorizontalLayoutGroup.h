#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldCodec.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextAnchor.h"

namespace engine {

// Margins inside a rectangle, in canvas units.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

// Text form: (left, right, top, bottom), whole numbers.
template <>
struct FieldCodec<RectOffset> {
    static std::string ToText(const RectOffset& v);
    static bool FromText(std::string_view text, RectOffset& out);
};

// Lays out the active child rectangles in a row, left to right in sibling order, inside the
// padding, spacing apart; every LateUpdate and on demand.
//
// Widths: with childControlWidth a child gets its LayoutElement's sizes (min, preferred, flexible;
// 0 without one), else it keeps its own width. Room beyond the preferred widths goes to the
// flexible children (childForceExpandWidth makes every child at least 1 flexible; a child whose
// width is not controlled then sits in its widened slot by childAlignment); with no flexible
// child, the row as a whole is placed by childAlignment. Less room than preferred shrinks the
// controlled children towards their minimum widths. Heights work the same way for each child on
// its own against the padded height. Laid-out children are anchored to the group's upper left.
class HorizontalLayoutGroup : public Component {
    ENGINE_COMPONENT(HorizontalLayoutGroup, Component)
public:
    RectOffset padding;
    float spacing = 0.0f;  // canvas units between children
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    void LayoutNow();
    // The children it lays out: active, with a RectTransform, not ignoring layout.
    std::vector<RectTransform*> LayoutChildren() const;

    void LateUpdate() override { LayoutNow(); }

private:
    struct Sizes {
        float min, preferred, flexible;
    };
    Sizes ChildSizes(const RectTransform& child, int axis) const;
    float AlignmentOnAxis(int axis) const;

    bool warnedNoRect_ = false;
};

}  // namespace engine
