#pragma once
#include "game/content/FieldReader.h"
#include "game/content/LevelRecord.h"

namespace zunk::content {

// The level's "race" block, when it has one, into level.race; problems are reported against the
// level and a race that cannot be run is left out (the level stays a plain mission).
void ReadRace(FieldReader& level, LevelRecord& out);

}  // namespace zunk::content
