/*
 * Cuts a polygon against the left, right, bottom and top edges of a rectangle in turn, each cut
 * taking the previous one's result, then empties it if fewer than three corners or no measurable
 * area remain.
 */
#include "platform/uidraw/ClipPolygon.h"

#include <cmath>

namespace engine {
namespace {

ClipPoint Between(const ClipPoint& a, const ClipPoint& b, float t) {
    return ClipPoint{{a.p.x + (b.p.x - a.p.x) * t, a.p.y + (b.p.y - a.p.y) * t},
                     a.u + (b.u - a.u) * t,
                     a.v + (b.v - a.v) * t};
}

// Keeps the side of one edge where `inside(point) >= 0`; `inside` is linear along a segment.
template <class Side>
void CutBy(std::vector<ClipPoint>& polygon, std::vector<ClipPoint>& scratch, Side inside) {
    scratch.clear();
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const ClipPoint& a = polygon[i];
        const ClipPoint& b = polygon[(i + 1) % polygon.size()];
        const float da = inside(a.p), db = inside(b.p);
        if (da >= 0) scratch.push_back(a);
        // The edge crosses the line, so exactly one distance is negative and da - db cannot be
        // zero. With da = 3 and db = -1 the new corner lies at t = 0.75.
        if ((da >= 0) != (db >= 0)) scratch.push_back(Between(a, b, da / (da - db)));
    }
    // The old corners end up in scratch, whose storage the next cut reuses.
    polygon.swap(scratch);
}

}  // namespace

void ClipPolygon(std::vector<ClipPoint>& polygon, const Rect& clip) {
    std::vector<ClipPoint> scratch;
    CutBy(polygon, scratch, [&](Vector2 p) { return p.x - clip.xMin(); });
    CutBy(polygon, scratch, [&](Vector2 p) { return clip.xMax() - p.x; });
    CutBy(polygon, scratch, [&](Vector2 p) { return p.y - clip.yMin(); });
    CutBy(polygon, scratch, [&](Vector2 p) { return clip.yMax() - p.y; });
    // What is left on an edge of the clip covers no pixel.
    float twiceArea = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vector2 a = polygon[i].p, b = polygon[(i + 1) % polygon.size()].p;
        twiceArea += a.x * b.y - b.x * a.y;
    }
    if (polygon.size() < 3 || std::fabs(twiceArea) < 1e-6f) polygon.clear();
}

}  // namespace engine
