#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Reflection.h"
#include "platform/services/Math.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class Selectable;

// Finds what the pointer is over and delivers clicks, the way the drawn UI stacks: root canvases
// by sortingOrder (the highest on top; equal orders by creation, the later on top), each tree in
// hierarchy order (children over their parent, later siblings over earlier ones).
//
// A hit is an enabled Graphic with raycastTarget whose rectangle contains the point, on an active
// object, under enabled canvases, where the canvas groups block raycasts. Alpha does not matter.
// Points are in canvas space; each root canvas reads the point in its own units.
class EventSystem {
    ENGINE_CLASS(EventSystem)
public:
    // The topmost hit; null when there is none.
    static Graphic* Raycast(Vector2 canvasPoint);
    // Every hit, topmost first.
    static std::vector<Graphic*> RaycastAll(Vector2 canvasPoint);

    // Presses the widget as a pointer would, at its rectangle's centre: only when the topmost hit
    // there is the widget's own object or one of its children. Otherwise logs a warning naming
    // what covers it and returns false. A widget without a rectangle or outside any canvas (no
    // screen position) is pressed directly.
    static bool Click(Selectable& target);
    // Presses the widget under the point (the nearest Selectable at or above the topmost hit).
    static bool ClickAt(Vector2 canvasPoint);

    // Pointer input: hover, press and release. A release over the widget that took the press
    // presses it; moving while held drags that widget.
    static void PointerMove(Vector2 canvasPoint);
    static void PointerDown(Vector2 canvasPoint);
    static void PointerUp(Vector2 canvasPoint);
    static Selectable* hovered();
    static Selectable* pressed();

    // The widget that takes the pointer at the point; null when none does.
    static Selectable* SelectableAt(Vector2 canvasPoint);
    // "Root/Child/Leaf", for log lines.
    static std::string PathOf(const GameObject& go);

    static void ResetState();

    // Told of every PointerMove, PointerDown and PointerUp before it is delivered (a session
    // recorder); one at a time, empty for none. Kept across ResetState: it belongs to the process.
    enum class PointerPhase { Move, Down, Up };
    using PointerListener = std::function<void(PointerPhase phase, Vector2 canvasPoint)>;
    static void SetPointerListener(PointerListener listener);
};

}  // namespace engine
