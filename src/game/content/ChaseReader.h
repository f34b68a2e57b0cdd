#pragma once
#include <filesystem>

#include "game/content/FieldReader.h"
#include "game/content/LevelRecord.h"

namespace zunk::content {

inline constexpr long long kMaxVehicleIndex = 1000;

// How much ramming a car takes: "health", "jointDamage" and "breakForceScale" of `r`, each left
// as it is when absent or bad (reported).
void ReadRamming(FieldReader& r, int& health, int& jointDamage, float& breakForceScale);

// The "chase" block of a level; a block too broken to chase in leaves the level without one.
void ReadChase(FieldReader& level, LevelRecord& out);

// Every opponent's vehicle index (chases and derbies) of levels.json against the cars of vehicles.json.
void CheckOpponentVehicles(const std::filesystem::path& assetsDir, Problems& problems);

}  // namespace zunk::content
