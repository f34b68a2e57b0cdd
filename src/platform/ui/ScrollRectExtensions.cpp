#include "platform/ui/ScrollRectExtensions.h"

#include "platform/core/GameObject.h"
#include "platform/services/Log.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/ScrollRect.h"

namespace engine {
namespace {

// The pivot of a rectangle relative to the pivot of `space`, in canvas units.
Vector2 PivotIn(const RectTransform& rect, const RectTransform& space) {
    auto pivotPoint = [](const RectTransform& r) {
        const Rect area = r.GetCanvasRect();
        return area.min() + area.size() * r.pivot;
    };
    return pivotPoint(rect) - pivotPoint(space);
}

}  // namespace

Vector2 ScrollRectExtensions::GetSnapToPositionToBringChildIntoView(ScrollRect& scroller,
                                                                    const RectTransform& child) {
    RectTransform* content = scroller.content.get();
    const RectTransform* own = scroller.GetComponent<RectTransform>();
    if (!content || !own) {
        Log::Error("ScrollRectExtensions: scroll rect " + scroller.gameObject().name + " has no " +
                   (content ? "RectTransform" : "content") + "; nothing moved");
        return Vector2(0.0f);
    }
    // Layout runs late in the frame; the child's place must be the one the layout gives it.
    for (auto* group : scroller.gameObject().GetComponentsInChildren<HorizontalLayoutGroup>())
        group->LayoutNow();
    const Vector2 contentAt = PivotIn(*content, *own);
    const Vector2 childAt = PivotIn(child, *own);
    Vector2 result = content->anchoredPosition;
    if (scroller.horizontal) result.x = contentAt.x - childAt.x;
    if (scroller.vertical) result.y = contentAt.y - childAt.y;
    content->anchoredPosition = result;
    return result;
}

}  // namespace engine
