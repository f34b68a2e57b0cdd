/*
 * Registers two references with the engine and has no behaviour.
 */
#include "derby/CarDamageShow.h"

namespace zunk {

ENGINE_REFLECT(CarDamageShow) {
    ENGINE_FIELD(Part);
    ENGINE_FIELD(JM);
}

}  // namespace zunk
