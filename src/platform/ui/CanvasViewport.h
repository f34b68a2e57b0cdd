#pragma once
#include <algorithm>

#include "platform/services/Math.h"

namespace engine {

// Where a root canvas's reference area sits in a window: scaled uniformly to fit, centred, so
// the layout keeps its proportions in any window shape. Window pixels have their origin at the
// upper left with y down; canvas units at the lower left with y up.
struct CanvasViewport {
    float scale = 1.0f;      // window pixels per canvas unit
    Vector2 offset{0, 0};    // window pixels from the window's left and bottom edges to the canvas
    float windowHeight = 0;  // pixels

    static CanvasViewport Fit(Vector2 reference, float windowWidth, float windowHeight) {
        CanvasViewport v;
        if (reference.x <= 0 || reference.y <= 0 || windowWidth <= 0 || windowHeight <= 0) return v;
        v.scale = std::min(windowWidth / reference.x, windowHeight / reference.y);
        v.offset = {(windowWidth - reference.x * v.scale) * 0.5f,
                    (windowHeight - reference.y * v.scale) * 0.5f};
        v.windowHeight = windowHeight;
        return v;
    }
    Vector2 WindowToCanvas(Vector2 windowPixel) const {
        return {(windowPixel.x - offset.x) / scale, (windowHeight - windowPixel.y - offset.y) / scale};
    }
    Vector2 CanvasToWindow(Vector2 canvasPoint) const {
        return {canvasPoint.x * scale + offset.x, windowHeight - (canvasPoint.y * scale + offset.y)};
    }
};

}  // namespace engine
