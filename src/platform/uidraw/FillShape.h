#pragma once
#include <vector>

#include "platform/services/Math.h"
#include "platform/ui/Image.h"

namespace engine {

// The part of an image a Filled image shows, as triangles (three corners each) in the unit
// square of its rectangle: (0, 0) lower left, (1, 1) upper right. Radial fills sweep in the
// square's own angles, so an eighth of a 360° fill from the bottom reaches a corner whatever
// the rectangle's shape. Replaces the contents of `out`.
void FillShape(FillMethod method, int origin, bool clockwise, float amount, std::vector<Vector2>& out);

}  // namespace engine
