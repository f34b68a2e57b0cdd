#pragma once
#include "platform/core/Component.h"
#include "platform/services/Math.h"
#include "platform/ui/RectTransform.h"

namespace engine {

class Canvas;

// Something drawn in a UI rectangle, and what the pointer hits. A plain Graphic draws nothing
// itself but still catches the pointer over its rectangle (an invisible blocker).
class Graphic : public Component {
    ENGINE_COMPONENT(Graphic, Component)
public:
    Color color = Color::white();
    // Whether the pointer hits this graphic. Alpha does not matter: a transparent graphic that is
    // a raycast target still catches the pointer.
    bool raycastTarget = true;

    // Driven by widgets (a button's colour transition, a toggle's checkmark), not by content;
    // multiplies color when drawn.
    Color tint = Color::white();

    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
    Canvas* canvas() const;
    // The colour to draw with: color × tint, its alpha also multiplied by the canvas groups'.
    Color DrawColor() const;
    // Whether a pointer at `canvasPoint`, inside this graphic's rectangle `area`, hits it.
    virtual bool IsRaycastLocationValid(Vector2 /*canvasPoint*/, const Rect& /*area*/) const { return true; }
};

}  // namespace engine
