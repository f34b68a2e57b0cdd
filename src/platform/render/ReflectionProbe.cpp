/*
 * Numbers the capture requests; storing a capture copies the latest number, so one capture settles
 * all requests made before it.
 */
#include "platform/render/ReflectionProbe.h"

#include "platform/core/GameObject.h"

namespace engine {

int ReflectionProbe::RenderProbe() {
    return ++requested_;
}

void ReflectionProbe::StoreCapture(const Color& color) {
    capturedColor_ = color;
    captured_ = requested_;
    ++captures_;
}

ENGINE_REFLECT(ReflectionProbe) {
    ENGINE_FIELD(intensity);
    ENGINE_METHOD(RenderProbe);
}

}  // namespace engine
