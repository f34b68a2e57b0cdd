/*
 * Registers the ToDisable list; the hiding is inline in OnEnable.
 */
#include "presentation/DisableOnEnable.h"

namespace zunk {

ENGINE_REFLECT(DisableOnEnable) {
    ENGINE_FIELD(ToDisable);
}

}  // namespace zunk
