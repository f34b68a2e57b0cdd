#pragma once
#include <vector>

#include "game/content/CheckpointRecord.h"
#include "game/content/FieldReader.h"

namespace zunk::content {

// The level's "checkpoints" list, in driving order. An entry without a usable position is left
// out (the chain closes over it); a bad size takes the default.
void ReadCheckpoints(FieldReader& level, std::vector<CheckpointRecord>& out);

}  // namespace zunk::content
