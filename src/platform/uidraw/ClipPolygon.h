#pragma once
#include <vector>

#include "platform/services/Math.h"
#include "platform/ui/RectTransform.h"

namespace engine {

// A corner of a shape being cut, with the texture coordinates it carries.
struct ClipPoint {
    Vector2 p;
    float u = 0, v = 0;
};

// Cuts a convex polygon to the part inside `clip` (Sutherland–Hodgman, one edge at a time);
// texture coordinates follow the cut linearly. Leaves it empty when nothing is inside.
void ClipPolygon(std::vector<ClipPoint>& polygon, const Rect& clip);

}  // namespace engine
