/*
 * Switches its own object off through a method registered by name.
 */
#include "presentation/BlackOutController.h"

namespace zunk {

void BlackOutController::HideBlackOUT() {
    gameObject().SetActive(false);
}

ENGINE_REFLECT(BlackOutController) {
    ENGINE_METHOD(HideBlackOUT);
}

}  // namespace zunk
