/*
 * Places child rectangles in one row by measuring them all, sharing out the width, then writing
 * anchors, size and position to each. LayoutNow runs the whole pass: LayoutChildren picks the
 * children, ChildSizes gives each a minimum, preferred and flexible size per axis, and
 * SetChildAlongAxis writes the results. The text codec for padding is here too and accepts only
 * whole numbers.
 */
#include "platform/ui/HorizontalLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/services/Log.h"
#include "platform/ui/LayoutElement.h"

namespace engine {

ENGINE_REFLECT(HorizontalLayoutGroup) {
    ENGINE_FIELD(padding);
    ENGINE_FIELD(spacing);
    ENGINE_FIELD(childAlignment);
    ENGINE_FIELD(childControlWidth);
    ENGINE_FIELD(childControlHeight);
    ENGINE_FIELD(childForceExpandWidth);
    ENGINE_FIELD(childForceExpandHeight);
    ENGINE_METHOD(LayoutNow);
}

std::string FieldCodec<RectOffset>::ToText(const RectOffset& v) {
    return "(" + std::to_string(v.left) + ", " + std::to_string(v.right) + ", " + std::to_string(v.top) +
           ", " + std::to_string(v.bottom) + ")";
}

bool FieldCodec<RectOffset>::FromText(std::string_view text, RectOffset& out) {
    auto t = math_detail::ParseTuple<4>(text);
    if (!t) return false;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        float f = (*t)[static_cast<std::size_t>(i)];
        // Fractions and NaN fail the first test, infinities the second, and the limit keeps the
        // cast to int in range. On failure out stays untouched.
        if (f != std::floor(f) || std::abs(f) > 1e7f) return false;
        values[i] = static_cast<int>(f);
    }
    out = RectOffset{values[0], values[1], values[2], values[3]};
    return true;
}

std::vector<RectTransform*> HorizontalLayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> children;
    for (Transform* t : transform().children()) {
        GameObject& go = t->gameObject();
        if (t->IsDestroyed() || !go.activeInHierarchy()) continue;
        RectTransform* rt = go.GetComponent<RectTransform>();
        if (!rt) continue;
        // A disabled LayoutElement cannot opt its object out; the object is then laid out like its
        // siblings.
        if (const LayoutElement* le = go.GetComponent<LayoutElement>();
            le && le->enabled() && le->ignoreLayout)
            continue;
        children.push_back(rt);
    }
    return children;
}

HorizontalLayoutGroup::Sizes HorizontalLayoutGroup::ChildSizes(const RectTransform& child, int axis) const {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    Sizes s{0.0f, 0.0f, 0.0f};
    if (!control) {
        // The measured size is used because sizeDelta alone leaves out the anchors' span.
        // SetChildAlongAxis later collapses the anchors to a point, so the next pass measures the
        // same size again.
        s.min = s.preferred = child.GetCanvasRect().size()[axis];
    } else if (const LayoutElement* le = child.GetComponent<LayoutElement>(); le && le->enabled()) {
        float min = axis == 0 ? le->minWidth : le->minHeight;
        float preferred = axis == 0 ? le->preferredWidth : le->preferredHeight;
        float flexible = axis == 0 ? le->flexibleWidth : le->flexibleHeight;
        s.min = std::max(0.0f, min);
        s.preferred = std::max(s.min, preferred);
        s.flexible = std::max(0.0f, flexible);
    }
    if (expand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

float HorizontalLayoutGroup::AlignmentOnAxis(int axis) const {
    int anchor = static_cast<int>(childAlignment);
    // Column and row of a three-by-three grid: value 5 gives 1 across (5 % 3 = 2) and 0.5 down (5
    // / 3 = 1).
    return axis == 0 ? static_cast<float>(anchor % 3) * 0.5f : static_cast<float>(anchor / 3) * 0.5f;
}

namespace {

// Places a child `pos` in from the group's left (axis 0) or top (axis 1) edge, `size` long.
void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    if (axis == 0) {
        child.anchorMin.x = child.anchorMax.x = 0.0f;
        child.sizeDelta.x = size;
        child.anchoredPosition.x = pos + size * child.pivot.x;
    } else {
        child.anchorMin.y = child.anchorMax.y = 1.0f;
        child.sizeDelta.y = size;
        // Offsets run down from the top edge while y runs up: pos 10, size 40 and pivot 0.5 give
        // -30, which puts the child's top at -10.
        child.anchoredPosition.y = -pos - size * (1.0f - child.pivot.y);
    }
}

}  // namespace

void HorizontalLayoutGroup::LayoutNow() {
    const RectTransform* own = GetComponent<RectTransform>();
    if (!own) {
        // The layout runs every LateUpdate, so the flag holds this to one warning until a
        // RectTransform is found again.
        if (!warnedNoRect_)
            Log::Warning("HorizontalLayoutGroup on " + name() + " has no RectTransform to lay out in");
        warnedNoRect_ = true;
        return;
    }
    warnedNoRect_ = false;
    const std::vector<RectTransform*> children = LayoutChildren();
    // Returning here also keeps the unsigned size() - 1 below from wrapping around.
    if (children.empty()) return;
    const Rect area = own->GetCanvasRect();
    // Measure every child before moving any: a child's own size must not depend on the order.
    std::vector<Sizes> widths, heights;
    for (RectTransform* c : children) {
        widths.push_back(ChildSizes(*c, 0));
        heights.push_back(ChildSizes(*c, 1));
    }

    // Along the row.
    {
        const float size = area.width;
        const float gaps = spacing * static_cast<float>(children.size() - 1);
        float totalMin = static_cast<float>(padding.horizontal()) + gaps;
        float totalPreferred = totalMin;
        float totalFlexible = 0.0f;
        for (const Sizes& s : widths) {
            totalMin += s.min;
            totalPreferred += s.preferred;
            totalFlexible += s.flexible;
        }
        float pos = static_cast<float>(padding.left);
        float perFlexible = 0.0f;
        const float surplus = size - totalPreferred;
        if (surplus > 0.0f) {
            if (totalFlexible == 0.0f) {
                pos += surplus * AlignmentOnAxis(0);
            } else {
                // With no padding, width 300, spacing 10 and preferred widths 100 and 50 at one
                // share each leave 140, or 70 a share: slots of 170 and 120.
                perFlexible = surplus / totalFlexible;
            }
        }
        float lerp = 0.0f;
        // Equal totals mean no child can shrink, and would divide by zero. Minimums 50 and 50,
        // preferred 150 and 100, spacing 10 and width 185 give 0.5: slots of 100 and 75.
        if (totalMin != totalPreferred)
            lerp = std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);
        for (std::size_t i = 0; i < children.size(); ++i) {
            RectTransform& c = *children[i];
            const Sizes& s = widths[i];
            float slot = s.min + (s.preferred - s.min) * lerp + s.flexible * perFlexible;
            if (childControlWidth) {
                SetChildAlongAxis(c, 0, pos, slot);
            } else {
                // Min equals preferred for these children, so the slot exceeds the child's width
                // only by its flexible share.
                SetChildAlongAxis(c, 0, pos + (slot - s.preferred) * AlignmentOnAxis(0), s.preferred);
            }
            pos += slot + spacing;
        }
    }

    // Across the row: each child on its own.
    {
        const float size = area.height;
        const float inner = size - static_cast<float>(padding.vertical());
        for (std::size_t i = 0; i < children.size(); ++i) {
            RectTransform& c = *children[i];
            const Sizes& s = heights[i];
            // A flexible child takes the whole padded height, another stops at its preferred one.
            // Height 100 with padding 10 and 10 and preferred 30 gives space 30 and surplus 50, so
            // a middle-aligned child starts at 35. The inner max keeps the upper bound from
            // falling below the lower, which std::clamp requires.
            float space = std::clamp(inner, s.min, std::max(s.min, s.flexible > 0.0f ? size : s.preferred));
            float surplus = size - (space + static_cast<float>(padding.vertical()));
            float start = static_cast<float>(padding.top) + surplus * AlignmentOnAxis(1);
            if (childControlHeight) {
                SetChildAlongAxis(c, 1, start, space);
            } else {
                SetChildAlongAxis(c, 1, start + (space - s.preferred) * AlignmentOnAxis(1), s.preferred);
            }
        }
    }
}

}  // namespace engine
