/*
 * Keeps a number inside a range and shows it through the anchors of a fill and a handle. Writes
 * from code and from the pointer end in Set, which refuses non-finite input, clamps, stores,
 * refreshes the anchors and then notifies. A new range or rounding rule sends the current value
 * through Set again. A pointer position becomes a fraction of the track and then a value;
 * UpdateVisuals turns the value back into a fraction.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/services/Log.h"

namespace engine {

// The range comes before the value so that setting fields in table order keeps the value.
ENGINE_REFLECT(Slider) {
    ENGINE_FIELD(minValue);
    ENGINE_FIELD(maxValue);
    ENGINE_FIELD(wholeNumbers);
    ENGINE_FIELD(value);
    ENGINE_FIELD(direction);
    ENGINE_FIELD(fillRect);
    ENGINE_FIELD(handleRect);
    ENGINE_METHOD(SetValueWithoutNotify);
    ENGINE_METHOD(normalizedValue);
    ENGINE_METHOD(SetNormalizedValue);
}

namespace {
bool Refuse(const Slider& s, const char* what, float v) {
    if (std::isfinite(v)) return false;
    Log::Error("Slider " + s.name() + " refuses " + what + " " + std::to_string(v) + ": not a finite number");
    return true;
}
}  // namespace

float Slider::ClampValue(float input) const {
    // minValue may be above maxValue, while std::clamp needs its bounds in order.
    float lo = std::min<float>(minValue, maxValue);
    float hi = std::max<float>(minValue, maxValue);
    float v = std::clamp(input, lo, hi);
    if (!wholeNumbers) return v;
    // Rounding can leave the range: in 0..2.5 the value 2.5 rounds to 3, and the floor of the
    // upper bound brings it to 2.
    float whole = std::round(v);
    // A range without a whole number in it keeps the clamped value.
    if (whole > hi) whole = std::floor(hi);
    if (whole < lo) whole = std::ceil(lo);
    // In 0.2..0.8 an input of 0.6 rounds to 1, drops to 0, then rises to 1 again; that is still
    // outside, so 0.6 is kept.
    return whole >= lo && whole <= hi ? whole : v;
}

void Slider::Set(float input, bool notify) {
    if (Refuse(*this, "the value", input)) return;
    float v = ClampValue(input);
    // An unchanged value raises no event, so a listener that writes the same value back doesn't
    // loop.
    if (v == value) return;
    value.Store(v);
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(v);
}

void Slider::SetMinValue(float v) {
    if (Refuse(*this, "minValue", v)) return;
    minValue.Store(v);
    Set(value, true);
    // Needed even when Set returns early: value 5 stays 5 when the range grows from 0..10 to
    // 0..20, but its fraction falls from 0.5 to 0.25.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    if (Refuse(*this, "maxValue", v)) return;
    maxValue.Store(v);
    Set(value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers.Store(whole);
    Set(value, true);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    float range = maxValue - minValue;
    if (std::abs(range) < 1e-6f) return 0.0f;
    // Holds for a reversed range too: with min 10, max 0 and value 7 it is -3 / -10 = 0.3.
    return std::clamp((value - minValue) / range, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float fraction) {
    if (Refuse(*this, "the normalized value", fraction)) return;
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    SetValue(minValue + (maxValue - minValue) * fraction);
}

bool Slider::vertical() const {
    return direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
}

bool Slider::reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

void Slider::UpdateVisuals() {
    const int axis = vertical() ? 1 : 0;
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        // Both anchors are reset first, so nothing remains from an earlier direction and the other
        // axis stays fully stretched.
        fill->anchorMin = {0.0f, 0.0f};
        fill->anchorMax = {1.0f, 1.0f};
        if (reversed()) {
            // At fraction 0.3 a reversed fill spans 0.7..1, growing from the far end.
            fill->anchorMin[axis] = 1.0f - n;
        } else {
            fill->anchorMax[axis] = n;
        }
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin = {0.0f, 0.0f};
        handle->anchorMax = {1.0f, 1.0f};
        handle->anchorMin[axis] = handle->anchorMax[axis] = reversed() ? 1.0f - n : n;
    }
}

void Slider::SetValueFromPoint(Vector2 canvasPoint) {
    Rect track;
    // The parent's rectangle is the track because the anchors set in UpdateVisuals are fractions
    // of it.
    if (RectTransform* handle = handleRect.get()) {
        track = handle->parentRect();
    } else if (RectTransform* fill = fillRect.get()) {
        track = fill->parentRect();
    } else if (RectTransform* own = GetComponent<RectTransform>()) {
        track = own->GetCanvasRect();
    } else {
        return;
    }
    const int axis = vertical() ? 1 : 0;
    float length = track.size()[axis];
    if (length <= 0.0f) return;
    float n = std::clamp((canvasPoint[axis] - track.min()[axis]) / length, 0.0f, 1.0f);
    // Mirrored just as in UpdateVisuals, so the handle lands under the pointer.
    SetNormalizedValue(reversed() ? 1.0f - n : n);
}

void Slider::OnPointerDown(Vector2 canvasPoint) {
    Selectable::OnPointerDown(canvasPoint);
    if (IsInteractable()) SetValueFromPoint(canvasPoint);
}

void Slider::OnDrag(Vector2 canvasPoint) {
    if (IsInteractable()) SetValueFromPoint(canvasPoint);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

}  // namespace engine
