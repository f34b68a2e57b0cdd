/*
 * Copies the engine's persistent data path into the reflected PPath field once, at Start.
 */
#include "frame/PersistanceStoragePath.h"

#include "platform/services/Application.h"

namespace zunk {

void PersistanceStoragePath::Start() {
    PPath = engine::Application::persistentDataPath().string();
}

ENGINE_REFLECT(PersistanceStoragePath) {
    ENGINE_FIELD(PPath);
}

}  // namespace zunk
