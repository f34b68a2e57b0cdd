#include "platform/uidraw/FillShape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

void Quad(Vector2 low, Vector2 high, std::vector<Vector2>& out) {
    out.insert(out.end(), {low, {high.x, low.y}, high, low, high, {low.x, high.y}});
}

// Where a ray from `c` (inside the unit square) at `angle` leaves the square.
Vector2 Exit(Vector2 c, float angle) {
    const Vector2 d{std::cos(angle), std::sin(angle)};
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1.0f - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1.0f - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
    return {c.x + d.x * t, c.y + d.y * t};
}

// A fan from `c` over the square's edge between two angles; sweep < 0 runs clockwise.
void Sector(Vector2 c, float start, float sweep, std::vector<Vector2>& out) {
    if (std::fabs(sweep) < 1e-6f) return;
    // The square's corners split the edge into straight pieces; each piece is one triangle.
    struct Stop {
        float along;
        Vector2 point;
    };
    std::vector<Stop> stops{{0.0f, Exit(c, start)}, {std::fabs(sweep), Exit(c, start + sweep)}};
    for (Vector2 corner : {Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}}) {
        const Vector2 v = corner - c;
        if (std::fabs(v.x) < 1e-6f && std::fabs(v.y) < 1e-6f) continue;
        float along = std::atan2(v.y, v.x) - start;
        if (sweep < 0) along = -along;
        along = std::fmod(along, 2 * kPi);
        if (along < 0) along += 2 * kPi;
        if (along > 1e-5f && along < std::fabs(sweep) - 1e-5f) stops.push_back({along, corner});
    }
    std::sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) { return a.along < b.along; });
    for (std::size_t i = 1; i < stops.size(); ++i)
        out.insert(out.end(), {c, stops[i - 1].point, stops[i].point});
}

}  // namespace

void FillShape(FillMethod method, int origin, bool clockwise, float amount, std::vector<Vector2>& out) {
    out.clear();
    const float f = std::clamp(amount, 0.0f, 1.0f);
    if (f <= 0.0f) return;
    const int o = origin;
    const float turn = clockwise ? -1.0f : 1.0f;
    switch (method) {
        case FillMethod::Horizontal:
            if (o == 1)
                Quad({1.0f - f, 0.0f}, {1.0f, 1.0f}, out);
            else
                Quad({0.0f, 0.0f}, {f, 1.0f}, out);
            return;
        case FillMethod::Vertical:
            if (o == 1)
                Quad({0.0f, 1.0f - f}, {1.0f, 1.0f}, out);
            else
                Quad({0.0f, 0.0f}, {1.0f, f}, out);
            return;
        case FillMethod::Radial90: {
            // Corners: lower left, upper left, upper right, lower right.
            const Vector2 corners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            const float diagonal[] = {0.25f * kPi, -0.25f * kPi, -0.75f * kPi, 0.75f * kPi};
            const int i = std::clamp(o, 0, 3);
            Sector(corners[i], diagonal[i] - turn * 0.25f * kPi, turn * f * 0.5f * kPi, out);
            return;
        }
        case FillMethod::Radial180: {
            // Edges: bottom, left, top, right; the sweep covers the half facing inwards.
            const Vector2 centres[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            const float inward[] = {0.5f * kPi, 0.0f, -0.5f * kPi, kPi};
            const int i = std::clamp(o, 0, 3);
            Sector(centres[i], inward[i] - turn * 0.5f * kPi, turn * f * kPi, out);
            return;
        }
        case FillMethod::Radial360: {
            // Starts pointing at the bottom, right, top or left edge.
            const float starts[] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};
            const int i = std::clamp(o, 0, 3);
            // Two halves, so a full sweep never starts and ends on the same ray.
            const float sweep = turn * f * 2 * kPi;
            Sector({0.5f, 0.5f}, starts[i], sweep * 0.5f, out);
            Sector({0.5f, 0.5f}, starts[i] + sweep * 0.5f, sweep * 0.5f, out);
            return;
        }
    }
}

}  // namespace engine
