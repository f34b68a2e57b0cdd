#pragma once
#include "platform/services/Math.h"

namespace engine {

class RectTransform;
class ScrollRect;

// Scrolling helpers for lists shown in a scroll rect.
class ScrollRectExtensions {
public:
    // Lays out the scroller's tree, then moves its content so that `child` (a rectangle inside
    // the content) comes to where the content's pivot was, on the axes the scroller scrolls;
    // returns the content's new anchored position. Without a content it returns (0, 0).
    static Vector2 GetSnapToPositionToBringChildIntoView(ScrollRect& scroller, const RectTransform& child);
};

}  // namespace engine
