/*
 * Passes the SceneName field to the loader at Start, and does nothing when no loader is assigned.
 */
#include "frame/LoadCustomSceneOnStartWithSceneName.h"

namespace zunk {

void LoadCustomSceneOnStartWithSceneName::Start() {
    if (auto* loader = Loader.get()) loader->DemoSceneLoadAsync(SceneName);
}

ENGINE_REFLECT(LoadCustomSceneOnStartWithSceneName) {
    ENGINE_FIELD(SceneName);
    ENGINE_FIELD(Loader);
}

}  // namespace zunk
