#pragma once
#include <filesystem>

#include "game/content/Problems.h"

namespace zunk::content {

// The level count the settings give ("TotalLevels", which the level unlock and the card tiers
// count with) against the levels levels.json holds: the two must follow each other.
void CheckLevelCount(const std::filesystem::path& assetsDir, Problems& problems);

}  // namespace zunk::content
