#pragma once
#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/content/FieldReader.h"
#include "game/content/LevelRecord.h"
#include "game/content/Problems.h"

namespace zunk::content {

inline constexpr const char* kLevelsFile = "levels.json";

// Every level of `file` (an assets folder's levels.json), one record per entry of its "levels"
// list; problems are added as they are found and never stop the reading.
std::vector<LevelRecord> ReadLevelsFile(const std::filesystem::path& file, Problems& problems);
// The records of a "levels" list already parsed.
std::vector<LevelRecord> ReadLevels(const nlohmann::json& list, Problems& problems);
class FieldReader;

// The "start" object (position and heading) into `position` and `headingDeg`; false when a
// position was given but is not usable (reported with `consequence`).
bool ReadStartPoint(FieldReader& r, const char* consequence, engine::Vector3& position, float& headingDeg);
// The list under `listKey` of points, each three numbers in world range; bad ones are reported
// and left out.
void ReadPointList(FieldReader& level, const char* listKey, std::vector<engine::Vector3>& out);

}  // namespace zunk::content
