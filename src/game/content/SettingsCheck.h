#pragma once
#include <filesystem>

#include "game/content/Problems.h"

namespace zunk::content {

// Every JSON settings resource of `resourcesDir` (an assets folder's Resources), read by the same
// readers the game uses; their complaints become problems of "Resources/<file>".
void CheckSettingsResources(const std::filesystem::path& resourcesDir, Problems& problems);

}  // namespace zunk::content
