/*
 * Registers the ToEnable list, which the inline OnEnable shows.
 */
#include "presentation/EnableOnEnable.h"

namespace zunk {

ENGINE_REFLECT(EnableOnEnable) {
    ENGINE_FIELD(ToEnable);
}

}  // namespace zunk
