#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace zunk {

// A dashboard turn-indicator lamp. The vehicle package's dashboard says TurnOn or TurnOff every
// frame; while on, the lamp blinks with the player vehicle's indicator cycle.
class IndicatorDisplay : public engine::Component {
    ENGINE_COMPONENT(IndicatorDisplay, engine::Component)
public:
    engine::Color OnColor{0.1f, 0.9f, 0.3f, 1.0f};
    engine::Color OffColor{0.2f, 0.2f, 0.2f, 1.0f};
    bool isOn = false;
    bool toggle = false;  // kept with the lamp's settings; nothing reads it
    // The lamp's image, taken from its own object at start.
    engine::Ref<engine::Image> Display;

    void Start() override;
    void Update() override;

    void TurnOn();
    void TurnOff();
};

}  // namespace zunk
