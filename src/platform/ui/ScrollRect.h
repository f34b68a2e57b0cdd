#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Event.h"
#include "platform/ui/Property.h"
#include "platform/ui/RectTransform.h"

namespace engine {

// Shows a part of a larger content rectangle through a viewport. The scroll position is the
// content's placement: normalizedPosition (0, 0) shows its lower left corner, (1, 1) its upper
// right; a content smaller than the viewport sits at the side the position points to. The
// content is moved by changing its anchoredPosition, and kept within bounds every LateUpdate on
// the axes that scroll (content that resizes keeps its place; the position follows it).
class ScrollRect : public Component {
    ENGINE_COMPONENT(ScrollRect, Component)
public:
    Ref<RectTransform> content;
    // Null: the scroll rect's own rectangle.
    Ref<RectTransform> viewport;
    // Whether the player can scroll along each axis (setting the position moves both).
    bool horizontal = true;
    bool vertical = true;
    // Canvas units per wheel step.
    float scrollSensitivity = 20.0f;
    // Clamped to 0..1 however it is set; writing it moves the content and notifies.
    Property<ScrollRect, Vector2> normalizedPosition{this, &ScrollRect::SetNormalizedPosition,
                                                     Vector2(0.0f, 1.0f)};
    Event<Vector2> onValueChanged;

    void SetNormalizedPosition(Vector2 position);
    void SetNormalizedPositionWithoutNotify(Vector2 position);
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);
    // A wheel or touchpad scroll: positive y shows what is above, positive x what is right.
    void Scroll(Vector2 wheelDelta);

    // How far the content can move along each axis (negative when it is smaller than the view).
    Vector2 ScrollRange() const;

    void LateUpdate() override;

private:
    RectTransform* View() const;
    void Place(Vector2 position, bool onX, bool onY);
    void FollowContent();
    void Apply(Vector2 position, bool notify);

    bool placePending_ = false;
};

}  // namespace engine
