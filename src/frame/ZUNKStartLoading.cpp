/*
 * Start schedules StartLoading by name, 0.2 s after AnimationTime has passed: 1.2 s with the
 * default of 1.
 */
#include "frame/ZUNKStartLoading.h"

#include "platform/core/SceneManager.h"

namespace zunk {

void ZUNKStartLoading::Start() {
    Invoke("StartLoading", AnimationTime + 0.2f);
}

void ZUNKStartLoading::StartLoading() {
    engine::SceneManager::LoadScene(SceneToLoad);
}

ENGINE_REFLECT(ZUNKStartLoading) {
    ENGINE_FIELD(SceneToLoad);
    ENGINE_FIELD(AnimationTime);
    ENGINE_METHOD(StartLoading);
}

}  // namespace zunk
