/*
 * Splits the hiding in two: HideGameObject only schedules HideNow by name, so the object stays
 * active in between.
 */
#include "presentation/HideGO.h"

#include "platform/services/Log.h"

namespace zunk {

void HideGO::HideGameObject() {
    Invoke("HideNow", kHideAfterSeconds);
}

void HideGO::HideNow() {
    gameObject().SetActive(false);
    engine::Log::Info("GO is " + gameObject().name);
}

ENGINE_REFLECT(HideGO) {
    ENGINE_METHOD(HideGameObject);
    ENGINE_METHOD(HideNow);
}

}  // namespace zunk
