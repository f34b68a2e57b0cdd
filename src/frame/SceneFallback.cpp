/*
 * Logs a scene that cannot be loaded and tells the caller whether the fallback is worth trying.
 */
#include "frame/SceneFallback.h"

#include <string>

#include "platform/services/Log.h"

namespace zunk {

bool ReportUnloadableScene(std::string_view scene) {
    // Without this test a failing fallback would be named as its own replacement.
    if (scene == kFallbackScene) {
        engine::Log::Error("The fallback scene " + std::string(kFallbackScene) + " cannot be loaded either");
        return false;
    }
    engine::Log::Error("Scene to load '" + std::string(scene) + "' cannot be loaded; loading " +
                       std::string(kFallbackScene) + " instead");
    return true;
}

}  // namespace zunk
