/*
 * Start schedules Enable by name, so that string must match the method registered below.
 */
#include "presentation/EnableAfterDelay.h"

namespace zunk {

void EnableAfterDelay::Start() {
    Invoke("Enable", Delay);
}

void EnableAfterDelay::Enable() {
    SetAllActive(Objects, true);
}

ENGINE_REFLECT(EnableAfterDelay) {
    ENGINE_FIELD(Objects);
    ENGINE_FIELD(Delay);
    ENGINE_METHOD(Enable);
}

}  // namespace zunk
