/*
 * Registers the component for reflection without fields or methods of its own.
 */
#include "menus/BackgroundMusicVolume.h"

namespace zunk {

ENGINE_REFLECT(BackgroundMusicVolume) {}

}  // namespace zunk
