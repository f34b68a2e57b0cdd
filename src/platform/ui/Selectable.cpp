/*
 * Works out whether a widget can be used now and turns that, together with the pointer's state,
 * into a tint. The pointer handlers set two flags and re-tint; currentSelectionState derives the
 * state from those flags and IsInteractable on demand, so no stored state can go stale.
 * ApplyTransition runs again in LateUpdate to pick up changes that come without a pointer event,
 * such as a new colour or a canvas group that starts blocking.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/services/Log.h"
#include "platform/ui/CanvasGroup.h"

namespace engine {

ENGINE_REFLECT(Selectable) {
    ENGINE_FIELD(interactable);
    ENGINE_FIELD(colors);
    ENGINE_FIELD(targetGraphic);
    ENGINE_METHOD(IsInteractable);
}

// The item order must match the one FromText reads, or saved blocks come back with swapped
// colours.
std::string FieldCodec<ColorBlock>::ToText(const ColorBlock& v) {
    return "[" + engine::ToString(v.normalColor) + ", " + engine::ToString(v.highlightedColor) + ", " +
           engine::ToString(v.pressedColor) + ", " + engine::ToString(v.disabledColor) + ", " +
           FormatFloat(v.colorMultiplier) + "]";
}

bool FieldCodec<ColorBlock>::FromText(std::string_view text, ColorBlock& out) {
    auto items = detail::SplitListText(text);
    if (!items || items->size() != 5) return false;
    // Parsed into a local block, so a bad item leaves `out` untouched.
    ColorBlock block;
    Color* colors[] = {&block.normalColor, &block.highlightedColor, &block.pressedColor,
                       &block.disabledColor};
    for (std::size_t i = 0; i < 4; ++i)
        if (!FieldCodec<Color>::FromText((*items)[i], *colors[i])) return false;
    if (!FieldCodec<float>::FromText((*items)[4], block.colorMultiplier)) return false;
    out = block;
    return true;
}

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && !CanvasGroup::BlockingInteraction(gameObject());
}

std::string Selectable::NotInteractableReason() const {
    // Asked first, because isActiveAndEnabled is false for an inactive object too and the reason
    // would then read as disabled.
    if (!gameObject().activeInHierarchy()) return "its object is inactive";
    if (!isActiveAndEnabled()) return "it is disabled";
    if (!interactable) return "it is not interactable";
    if (const CanvasGroup* g = CanvasGroup::BlockingInteraction(gameObject()))
        return "the CanvasGroup on " + g->name() + " is not interactable";
    return {};
}

bool Selectable::CheckInteractable(std::string_view action) const {
    if (IsInteractable()) return true;
    Log::Warning(GetType().name + " " + name() + " cannot " + std::string(action) + ": " +
                 NotInteractableReason());
    return false;
}

bool Selectable::Press() {
    return CheckInteractable("be pressed");
}

SelectionState Selectable::currentSelectionState() const {
    // The order sets the priority: Disabled hides both pointer flags, and a held widget stays
    // Pressed even after the pointer has left it.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::CurrentTransitionColor() const {
    Color c = colors.normalColor;
    switch (currentSelectionState()) {
        case SelectionState::Normal:
            c = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    float m = colors.colorMultiplier;
    // Alpha is scaled as well: multiplier 0.5 turns a pressed colour of 200/255 with alpha 1 into
    // 100/255 with alpha 0.5.
    return Color{c.r * m, c.g * m, c.b * m, c.a * m};
}

void Selectable::ApplyTransition() {
    if (Graphic* g = targetGraphic.get()) g->tint = CurrentTransitionColor();
}

void Selectable::OnPointerEnter() {
    pointerInside_ = true;
    ApplyTransition();
}

void Selectable::OnPointerExit() {
    pointerInside_ = false;
    ApplyTransition();
}

void Selectable::OnPointerDown(Vector2) {
    pointerDown_ = true;
    ApplyTransition();
}

void Selectable::OnPointerUp(Vector2) {
    pointerDown_ = false;
    ApplyTransition();
}

void Selectable::OnDrag(Vector2) {}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    ApplyTransition();
}

void Selectable::OnDisable() {
    // Cleared so that a widget enabled again later doesn't start out highlighted or pressed from
    // an earlier pointer.
    pointerInside_ = false;
    pointerDown_ = false;
    // White, not disabledColor: that colour is for a widget that is enabled but not interactable.
    if (Graphic* g = targetGraphic.get()) g->tint = Color::white();
}

void Selectable::LateUpdate() {
    ApplyTransition();
}

}  // namespace engine
