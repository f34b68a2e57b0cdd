#pragma once
#include <filesystem>
#include <ostream>

#include "game/content/Problems.h"

namespace zunk::content {

// Validates every content file and every JSON settings resource of an assets folder with the
// readers the game uses; nothing of the game is started.
Problems ValidateAssets(const std::filesystem::path& assetsDir);

// `zunkdrive --check-content`: prints each problem as `file: record: key: what is wrong`, then a
// one-line summary, and returns how many problems there are.
int CheckContent(const std::filesystem::path& assetsDir, std::ostream& out);

}  // namespace zunk::content
