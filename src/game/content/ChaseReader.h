#pragma once
#include <filesystem>

#include "game/content/FieldReader.h"
#include "game/content/LevelRecord.h"

namespace zunk::content {

// The "chase" block of a level; a block too broken to chase in leaves the level without one.
void ReadChase(FieldReader& level, LevelRecord& out);

// Every opponent's vehicle index of levels.json against the cars of vehicles.json.
void CheckOpponentVehicles(const std::filesystem::path& assetsDir, Problems& problems);

}  // namespace zunk::content
