#pragma once
#include "game/content/FieldReader.h"
#include "game/content/LevelRecord.h"

namespace zunk::content {

// The "derby" block of a level.
void ReadDerby(FieldReader& level, LevelRecord& out);

}  // namespace zunk::content
