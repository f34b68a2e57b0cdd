#pragma once
#include "platform/core/Ref.h"
#include "platform/ui/Event.h"
#include "platform/ui/Property.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace engine {

ENGINE_ENUM(SliderDirection, int, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

// A value between minValue and maxValue, set by code, by name or by dragging. The value is kept
// inside the range (and whole with wholeNumbers) however it is written; a new range or rounding
// rule re-clamps it. Set the range before the value when setting fields by name.
class Slider : public Selectable {
    ENGINE_COMPONENT(Slider, Selectable)
public:
    Property<Slider, float> minValue{this, &Slider::SetMinValue, 0.0f};
    Property<Slider, float> maxValue{this, &Slider::SetMaxValue, 1.0f};
    Property<Slider, bool> wholeNumbers{this, &Slider::SetWholeNumbers, false};
    // Writing it notifies onValueChanged when the value changes (see SetValueWithoutNotify).
    Property<Slider, float> value{this, &Slider::SetValue, 0.0f};
    SliderDirection direction = SliderDirection::LeftToRight;
    // The filled part: its anchors span from the start to the value along the direction.
    Ref<RectTransform> fillRect;
    // The knob: its anchors sit at the value along the direction.
    Ref<RectTransform> handleRect;
    Event<float> onValueChanged;

    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool whole);
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // The value as a fraction of the range (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float fraction);

    // Moves the value to a canvas point along the slider's track (the area the fill or handle
    // moves in, or the slider's own rectangle).
    void SetValueFromPoint(Vector2 canvasPoint);
    // Refreshes fill and handle anchors from the value.
    void UpdateVisuals();

    void OnPointerDown(Vector2 canvasPoint) override;
    void OnDrag(Vector2 canvasPoint) override;
    void OnEnable() override;

private:
    void Set(float input, bool notify);
    float ClampValue(float input) const;
    bool vertical() const;
    bool reversed() const;
};

}  // namespace engine
