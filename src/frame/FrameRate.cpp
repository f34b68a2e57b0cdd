/*
 * Hands both settings to the engine once, in Start, so changing the fields afterwards has no
 * effect by itself.
 */
#include "frame/FrameRate.h"

#include "platform/services/Application.h"
#include "platform/services/QualitySettings.h"

namespace zunk {

void FrameRate::Start() {
    engine::QualitySettings::SetVSyncCount(static_cast<int>(vSync));
    engine::Application::SetTargetFrameRate(TargetFrameRate);
}

ENGINE_REFLECT(FrameRate) {
    ENGINE_FIELD(vSync);
    ENGINE_FIELD(TargetFrameRate);
}

}  // namespace zunk
