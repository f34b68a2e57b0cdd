#include "menus/EffectsVolume.h"

namespace zunk {

ENGINE_REFLECT(EffectsVolume) {}

}  // namespace zunk
