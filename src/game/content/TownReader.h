#pragma once
#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/content/LevelRecord.h"
#include "game/content/Problems.h"
#include "game/content/TownRecord.h"

namespace zunk::content {

// The town of an assets folder's town.json. Each section ("streets", "blocks", "harbour", ...)
// is its own record in the problems; a bad entry is left out or takes its default, and a town
// without usable streets is not usable (nothing is built).
TownRecord ReadTownFile(const std::filesystem::path& file, Problems& problems);
// The town of a document already parsed.
TownRecord ReadTown(const nlohmann::json& document, Problems& problems);

// Whether any level is played in the town.
bool AnyLevelInTown(const std::vector<LevelRecord>& levels);

// The town of the assets folder, checked when a level is played in it or the file is there.
void CheckTownFile(const std::filesystem::path& assetsDir, Problems& problems);

}  // namespace zunk::content
