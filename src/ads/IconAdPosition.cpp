#include "ads/IconAdPosition.h"

#include "platform/ui/RectTransform.h"

namespace zunk {

void IconAdPosition::Start() {
    engine::GameObject* marker = engine::GameObject::Find("IconAdPosition");
    if (!marker || marker == &gameObject()) return;
    transform().SetLocalPosition(marker->transform().localPosition());
    // UI rectangles are placed by their anchors, not by the transform, so a marker that is a UI
    // rectangle hands over its placement as well.
    auto* mine = GetComponent<engine::RectTransform>();
    auto* theirs = marker->GetComponent<engine::RectTransform>();
    if (mine && theirs) {
        mine->anchorMin = theirs->anchorMin;
        mine->anchorMax = theirs->anchorMax;
        mine->anchoredPosition = theirs->anchoredPosition;
    }
}

ENGINE_REFLECT(IconAdPosition) {}

}  // namespace zunk
