/*
 * Registers the list operations by name with the engine's reflection.
 */
#include "garage/ContentHandler.h"

namespace zunk {

ENGINE_REFLECT(ContentHandler) {
    ENGINE_METHOD(InitContent);
    ENGINE_METHOD(RefreshAfterPurchase);
    ENGINE_METHOD(RefreshIgnorePurchase);
}

}  // namespace zunk
