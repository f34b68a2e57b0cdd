/*
 * Registers HideBO by name; its inline body forwards to HideBlackOUT.
 */
#include "presentation/BlackOutHandler.h"

namespace zunk {

ENGINE_REFLECT(BlackOutHandler) {
    ENGINE_METHOD(HideBO);
}

}  // namespace zunk
