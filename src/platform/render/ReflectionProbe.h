#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/services/Math.h"

namespace engine {

// What shiny surfaces reflect: a capture of the surroundings at the probe's place, taken when
// asked for. The render system takes the capture at the next frame it draws; surfaces then
// reflect the captured colour.
class ReflectionProbe final : public Component {
    ENGINE_COMPONENT(ReflectionProbe, Component)
public:
    float intensity = 1.0f;

    // Asks for a new capture; returns a number that goes up with each request.
    int RenderProbe();
    bool capturePending() const { return requested_ != captured_; }
    int captureCount() const { return captures_; }
    const Color& capturedColor() const { return capturedColor_; }
    // Render side: the capture was taken.
    void StoreCapture(const Color& color);

private:
    int requested_ = 1;  // a fresh probe captures once
    int captured_ = 0;
    int captures_ = 0;
    Color capturedColor_ = Color::black();
};

}  // namespace engine
