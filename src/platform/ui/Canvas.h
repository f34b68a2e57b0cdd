#pragma once
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/services/Math.h"
#include "platform/ui/RectTransform.h"

namespace engine {

class Runtime;

// The root of a UI tree. A root canvas (no canvas above it) covers the screen with its reference
// resolution; canvases are drawn, and hit by the pointer, in sortingOrder (higher on top). A
// canvas inside another is part of that one's tree and is hidden with its children when disabled.
class Canvas : public Component {
    ENGINE_COMPONENT(Canvas, Component)
public:
    int sortingOrder = 0;
    Vector2 referenceResolution{1280.0f, 720.0f};  // pixels

    bool isRootCanvas() const;
    // The outermost canvas of this one's tree (this one when it is a root).
    Canvas* rootCanvas();
    // (0, 0) to the reference resolution.
    Rect RootRect() const { return Rect{0.0f, 0.0f, referenceResolution.x, referenceResolution.y}; }
    // This canvas's area in its root canvas's space.
    Rect GetCanvasRect() const { return RectTransform::AreaOf(transform()); }

    // The root canvases that show (active and enabled), bottom first: by sortingOrder, the one
    // made earlier below among equals.
    static std::vector<Canvas*> RootCanvasesBottomFirst(const Runtime& runtime);
    // For a walk down a canvas's tree: the rectangle `go` places its children in, given its
    // parent's (a root canvas's whole area, else its own RectTransform's, else the parent's);
    // nothing when a disabled canvas on it hides it with its subtree.
    static std::optional<Rect> AreaInTree(const GameObject& go, const Rect& parentArea, bool isRoot);
};

}  // namespace engine
