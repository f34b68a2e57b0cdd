#pragma once
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Ref.h"
#include "platform/services/Math.h"
#include "platform/ui/Graphic.h"

namespace engine {

// The tints of a widget's target graphic in each state.
struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{245.0f / 255.0f, 245.0f / 255.0f, 245.0f / 255.0f, 1.0f};
    Color pressedColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1.0f};
    Color disabledColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 128.0f / 255.0f};
    float colorMultiplier = 1.0f;

    friend bool operator==(const ColorBlock&, const ColorBlock&) = default;
};

// Text form: [normal, highlighted, pressed, disabled, multiplier], e.g.
// [RGBA(1, 1, 1, 1), RGBA(0.9, 0.9, 0.9, 1), RGBA(0.7, 0.7, 0.7, 1), RGBA(0.5, 0.5, 0.5, 0.5), 1]
template <>
struct FieldCodec<ColorBlock> {
    static std::string ToText(const ColorBlock& v);
    static bool FromText(std::string_view text, ColorBlock& out);
};

ENGINE_ENUM(SelectionState, int, Normal, Highlighted, Pressed, Disabled)

// Base of the widgets the player operates. It decides whether the widget can be used now and
// tints its target graphic for its state (normal, under the pointer, held down, disabled).
class Selectable : public Component {
    ENGINE_COMPONENT(Selectable, Component)
public:
    bool interactable = true;
    ColorBlock colors;
    // Defaults to a Graphic on the same object when left unset.
    Ref<Graphic> targetGraphic;

    // interactable, enabled, active in the hierarchy, and every canvas group around it (up to one
    // that ignores its parents) interactable.
    bool IsInteractable() const;
    // Why IsInteractable is false, for log lines; empty when it is true.
    std::string NotInteractableReason() const;

    // What a click does. The base widget has no action: it only reports whether it could act.
    // Logs a warning and returns false when the widget is not interactable.
    virtual bool Press();

    SelectionState currentSelectionState() const;
    // The state's colour times the multiplier: the target graphic's tint.
    Color CurrentTransitionColor() const;
    // Tints the target graphic for the current state (done every LateUpdate as well).
    void ApplyTransition();

    // Pointer input, sent by EventSystem. The point is in canvas space.
    virtual void OnPointerEnter();
    virtual void OnPointerExit();
    virtual void OnPointerDown(Vector2 canvasPoint);
    virtual void OnPointerUp(Vector2 canvasPoint);
    // The pointer moved while this widget holds it.
    virtual void OnDrag(Vector2 canvasPoint);
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

protected:
    // Logs why `action` is refused and returns false when the widget is not interactable.
    bool CheckInteractable(std::string_view action) const;

private:
    bool pointerInside_ = false;
    bool pointerDown_ = false;
};

}  // namespace engine
