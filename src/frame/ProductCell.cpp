/*
 * Registers the abstract store cell with engine reflection, exposing no fields.
 */
#include "frame/ProductCell.h"

#include "platform/core/GameObject.h"

namespace zunk {

ENGINE_REFLECT(ProductCell) {}

}  // namespace zunk
