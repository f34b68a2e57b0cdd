/*
 * Registers the material name for reflection; PartRenderer has no other code here.
 */
#include "derby/PartRenderer.h"

namespace zunk {

ENGINE_REFLECT(PartRenderer) {
    ENGINE_FIELD(sharedMaterial);
}

}  // namespace zunk
