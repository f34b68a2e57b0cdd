/*
 * Finds what lies under the pointer and turns moves, presses and releases into calls on widgets.
 * Cast goes through the root canvases from the top down and Walk searches each tree for graphics
 * that take the pointer; Receiver then climbs from a graphic to its widget. Pointer events share
 * one hovered and one pressed widget, and both PointerDown and PointerUp go through MoveTo first
 * so that the hover is current. Click and ClickAt skip that state and press the widget directly.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/services/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace engine {

ENGINE_REFLECT(EventSystem) {
    ENGINE_METHOD(ClickAt);
    ENGINE_METHOD(PointerMove);
    ENGINE_METHOD(PointerDown);
    ENGINE_METHOD(PointerUp);
    ENGINE_RESET(&EventSystem::ResetState);
}

namespace {

// Held as Refs, because a widget may be destroyed between two pointer events; get() then gives
// null.
struct PointerState {
    Ref<Selectable> hovered;
    Ref<Selectable> pressed;
};

PointerState& Pointer() {
    static PointerState state;
    return state;
}

// Where a root canvas reads the point.
using PointIn = std::function<Vector2(const Canvas&)>;

// Root canvases, topmost first.
std::vector<Canvas*> RootCanvasesTopFirst() {
    std::vector<Canvas*> roots = Canvas::RootCanvasesBottomFirst(Runtime::Current());
    std::reverse(roots.begin(), roots.end());
    return roots;
}

// Walks a subtree top of the stack first; true once `out` has all it needs.
bool Walk(const GameObject& go, const Rect& parentArea, const CanvasGroupState& outer, Vector2 point,
          bool all, bool isRoot, std::vector<Graphic*>& out) {
    if (!go.activeInHierarchy()) return false;
    const std::optional<Rect> shown = Canvas::AreaInTree(go, parentArea, isRoot);
    // No area means a disabled canvas hides this object, so its children are skipped too.
    if (!shown) return false;
    const Rect area = *shown;
    const RectTransform* rt = go.GetComponent<RectTransform>();
    // Group state is combined one level at a time on the way down, which spares a climb to the
    // root for each object.
    const CanvasGroupState state = CanvasGroup::Enter(outer, go);
    const auto& children = go.transform().children();
    // Children lie above their parent and later siblings above earlier ones, so they are searched
    // first and in reverse.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if ((*it)->IsDestroyed()) continue;
        if (Walk((*it)->gameObject(), area, state, point, all, false, out)) return true;
    }
    // These tests come after the children on purpose: a child may reach outside this rectangle, or
    // have a group that ignores its parent groups and still takes the pointer.
    if (!state.blocksRaycasts || !rt) return false;
    if (!area.Contains(point)) return false;
    const auto graphics = go.GetComponents<Graphic>();
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Graphic* g = *it;
        if (!g->isActiveAndEnabled() || !g->raycastTarget || !g->IsRaycastLocationValid(point, area))
            continue;
        out.push_back(g);
        // When all hits are wanted the walk goes on, so `out` fills from the topmost graphic down.
        if (!all) return true;
    }
    return false;
}

std::vector<Graphic*> Cast(const PointIn& pointIn, bool all) {
    std::vector<Graphic*> hits;
    // Without a current runtime there are no canvases to search, and the result is empty.
    if (!Runtime::HasCurrent()) return hits;
    for (Canvas* canvas : RootCanvasesTopFirst()) {
        const GameObject& go = canvas->gameObject();
        const Transform* parent = go.transform().parent();
        // A root canvas can still have ancestors without a canvas, and groups on those count as
        // well.
        CanvasGroupState outer =
            parent ? CanvasGroup::EffectiveState(parent->gameObject()) : CanvasGroupState{};
        if (Walk(go, Rect{}, outer, pointIn(*canvas), all, true, hits)) break;
    }
    return hits;
}

PointIn Same(Vector2 point) {
    return [point](const Canvas&) { return point; };
}

Selectable* Receiver(Graphic* hit) {
    if (!hit) return nullptr;
    // The graphic hit may be a child of the widget, such as a label on a button, so the search
    // goes up the hierarchy.
    return hit->gameObject().GetComponentInParent<Selectable>();
}

std::string Describe(Vector2 p) {
    return ToString(p);
}

}  // namespace

Graphic* EventSystem::Raycast(Vector2 canvasPoint) {
    auto hits = Cast(Same(canvasPoint), false);
    return hits.empty() ? nullptr : hits.front();
}

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 canvasPoint) {
    return Cast(Same(canvasPoint), true);
}

Selectable* EventSystem::SelectableAt(Vector2 canvasPoint) {
    return Receiver(Raycast(canvasPoint));
}

std::string EventSystem::PathOf(const GameObject& go) {
    std::string path = go.name;
    for (const Transform* t = go.transform().parent(); t; t = t->parent())
        path = t->gameObject().name + "/" + path;
    return path;
}

bool EventSystem::Click(Selectable& target) {
    // A widget that can't act says why; that is more useful than what happens to cover it.
    if (!target.IsInteractable()) return target.Press();
    const RectTransform* rt = target.GetComponent<RectTransform>();
    Canvas* canvas = rt ? rt->canvas() : nullptr;
    // Without a rectangle on a canvas there is no place to test for cover, so the press goes
    // straight through.
    if (!canvas) return target.Press();
    const Rect own = rt->GetCanvasRect();
    const Vector2 centre = own.center();
    // Every root canvas covers the screen: find the same screen spot in each.
    const Rect home = canvas->rootCanvas()->RootRect();
    // The position as a share of the canvas carries over between reference resolutions: (320, 180)
    // in 1280x720 is (0.25, 0.25), which is (480, 270) in 1920x1080.
    const Vector2 fraction = (centre - home.min()) / home.size();
    auto hits = Cast(
        [fraction](const Canvas& c) { return c.RootRect().min() + fraction * c.RootRect().size(); }, false);
    const std::string what = target.GetType().name + " " + PathOf(target.gameObject());
    if (hits.empty()) {
        Log::Warning("Click on " + what + " at " + Describe(centre) +
                     " found nothing that takes the pointer there (no raycast target)");
        return false;
    }
    const GameObject& hitObject = hits.front()->gameObject();
    // A hit within the target's own subtree counts as reaching it; another object on top blocks
    // the click.
    if (!hitObject.transform().IsChildOf(target.transform())) {
        Log::Warning("Click on " + what + " is blocked: " + PathOf(hitObject) + " covers it at " +
                     Describe(centre));
        return false;
    }
    return target.Press();
}

bool EventSystem::ClickAt(Vector2 canvasPoint) {
    Graphic* hit = Raycast(canvasPoint);
    Selectable* receiver = Receiver(hit);
    if (!receiver) {
        Log::Warning("Click at " + Describe(canvasPoint) + " hit " +
                     (hit ? PathOf(hit->gameObject()) + ", which is no widget" : std::string("nothing")));
        return false;
    }
    // The result is the widget's own answer, so a hit widget may still refuse and give false.
    return receiver->Press();
}

namespace {

EventSystem::PointerListener& Listener() {
    static EventSystem::PointerListener listener;
    return listener;
}

void Tell(EventSystem::PointerPhase phase, Vector2 canvasPoint) {
    // The listener hears of the event before hover, drag or press callbacks run.
    if (const auto& listener = Listener()) listener(phase, canvasPoint);
}

void MoveTo(Vector2 canvasPoint) {
    PointerState& p = Pointer();
    Selectable* over = EventSystem::SelectableAt(canvasPoint);
    if (over != p.hovered.get()) {
        // The old widget leaves while hovered() still names it; the new one is stored before it is
        // told to enter.
        if (Selectable* old = p.hovered.get()) old->OnPointerExit();
        p.hovered = over;
        if (over) over->OnPointerEnter();
    }
    // A held widget keeps receiving drags wherever the pointer goes, including the move made by
    // PointerUp just before the release.
    if (Selectable* held = p.pressed.get()) held->OnDrag(canvasPoint);
}

}  // namespace

void EventSystem::SetPointerListener(PointerListener listener) {
    Listener() = std::move(listener);
}

void EventSystem::PointerMove(Vector2 canvasPoint) {
    Tell(PointerPhase::Move, canvasPoint);
    MoveTo(canvasPoint);
}

void EventSystem::PointerDown(Vector2 canvasPoint) {
    Tell(PointerPhase::Down, canvasPoint);
    MoveTo(canvasPoint);
    PointerState& p = Pointer();
    // A press on empty space stores null, so a later release there does nothing more.
    p.pressed = p.hovered;
    if (Selectable* s = p.pressed.get()) s->OnPointerDown(canvasPoint);
}

void EventSystem::PointerUp(Vector2 canvasPoint) {
    Tell(PointerPhase::Up, canvasPoint);
    MoveTo(canvasPoint);
    PointerState& p = Pointer();
    Selectable* held = p.pressed.get();
    // Cleared before the callbacks, so pressed() is already null while OnPointerUp and Press run.
    p.pressed.reset();
    if (!held) return;
    held->OnPointerUp(canvasPoint);
    // A release elsewhere cancels the click; a widget that can't act ignores it quietly.
    if (held == p.hovered.get() && held->IsInteractable()) held->Press();
}

Selectable* EventSystem::hovered() {
    return Pointer().hovered.get();
}
Selectable* EventSystem::pressed() {
    return Pointer().pressed.get();
}

void EventSystem::ResetState() {
    // Drops both widgets without exit or release callbacks; the pointer listener stays set.
    Pointer() = PointerState{};
}

}  // namespace engine
