#pragma once
#include <filesystem>
#include <ostream>

namespace zunk {

// `zunkdrive --level-list FILE`: writes the start point and difficulty of every level of the
// assets folder's levels.json to FILE as a level list file, reads FILE back, and prints a line per
// level as read, then a summary. Content problems are printed and nothing is written. Returns the
// exit status: 0 when the file was written and reads back equal, 1 otherwise (the reason on `err`).
int WriteLevelList(const std::filesystem::path& assetsDir, const std::filesystem::path& file,
                   std::ostream& out, std::ostream& err);

}  // namespace zunk
