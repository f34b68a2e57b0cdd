#pragma once
#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/content/LevelRecord.h"
#include "game/content/Problems.h"

namespace zunk::content {

inline constexpr const char* kLevelsFile = "levels.json";

// Every level of `file` (an assets folder's levels.json), one record per entry of its "levels"
// list; problems are added as they are found and never stop the reading.
std::vector<LevelRecord> ReadLevelsFile(const std::filesystem::path& file, Problems& problems);
// The records of a "levels" list already parsed.
std::vector<LevelRecord> ReadLevels(const nlohmann::json& list, Problems& problems);
// The "waypoints" list of `record` (a level, or an entry inside it) into `out`; a bad point is
// reported and left out.
class FieldReader;
void ReadWaypoints(FieldReader& record, std::vector<engine::Vector3>& out);

}  // namespace zunk::content
