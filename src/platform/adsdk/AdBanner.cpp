/*
 * Places a banner's strip by mapping its position to an anchor and its size to a width and height.
 * Layout looks up the child named "Banner", puts anchor and pivot at the same fraction, and widens
 * the strip for the smart size. It reads the fields at the time of the call, so a change to
 * position or size shows only after another Layout.
 */
#include "platform/adsdk/AdBanner.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace engine::adsdk {

ENGINE_REFLECT(AdBanner) {
    ENGINE_FIELD(network);
    ENGINE_FIELD(position);
    ENGINE_FIELD(size);
}

namespace {

Vector2 SizeOf(AdSize size) {
    switch (size) {
        case AdSize::Banner:
            return {320.0f, 50.0f};
        case AdSize::SmartBanner:
            return {0.0f, 90.0f};  // spans the width
        case AdSize::MediumRectangle:
            return {300.0f, 250.0f};
        case AdSize::Leaderboard:
            return {728.0f, 90.0f};
    }
    return {320.0f, 50.0f};
}

// The anchor (and pivot) of each position, as fractions of the screen.
Vector2 AnchorOf(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return {0.5f, 1.0f};
        case AdPosition::Bottom:
            return {0.5f, 0.0f};
        case AdPosition::TopLeft:
            return {0.0f, 1.0f};
        case AdPosition::TopRight:
            return {1.0f, 1.0f};
        case AdPosition::BottomLeft:
            return {0.0f, 0.0f};
        case AdPosition::BottomRight:
            return {1.0f, 0.0f};
        case AdPosition::Center:
            return {0.5f, 0.5f};
    }
    return {0.5f, 1.0f};
}

}  // namespace

void AdBanner::Layout() {
    Transform* strip = nullptr;
    // The loop does not stop at a match, so among children of the same name the last one is used.
    for (Transform* child : transform().children())
        if (child->gameObject().name == "Banner") strip = child;
    if (!strip) return;
    auto* rect = strip->gameObject().GetComponent<RectTransform>();
    if (!rect) return;
    Vector2 anchor = AnchorOf(position);
    rect->anchorMin = anchor;
    rect->anchorMax = anchor;
    // With pivot equal to anchor and no offset, the strip grows inward from its edge: BottomRight
    // is (1, 0), so a 320 by 50 banner reaches left and up from that corner.
    rect->pivot = anchor;
    rect->anchoredPosition = {0.0f, 0.0f};
    rect->sizeDelta = SizeOf(size);
    if (size == AdSize::SmartBanner) {
        // Must follow the anchor assignments above. With anchors from 0 to 1 across, sizeDelta.x
        // is added to the parent's width, so the 0 from SizeOf gives exactly the full width; the
        // vertical anchor stays.
        rect->anchorMin.x = 0.0f;
        rect->anchorMax.x = 1.0f;
    }
}

}  // namespace engine::adsdk
