#pragma once
#include "game/content/FieldReader.h"
#include "game/content/LevelRecord.h"
#include "game/content/Problems.h"

#include <vector>

namespace zunk::content {

// The level's "race" block, when it has one, into level.race; problems are reported against the
// level and a race that cannot be run is left out (the level stays a plain mission).
void ReadRace(FieldReader& level, LevelRecord& out);

// The opponents' cars against the cars there are: an opponent's "vehicle" past the last of
// `vehicleCount` is reported (the race gives it another car).
void CheckRaceVehicles(const std::vector<LevelRecord>& levels, std::size_t vehicleCount, Problems& problems);

}  // namespace zunk::content
