#pragma once
#include <filesystem>

#include "game/content/Problems.h"

namespace zunk::content {

// The ad settings documents of an assets folder (the packed copy under ZUNKAds/ManualXML and
// what the settings server serves under ad_settings/advertisement_settings), and the brand
// file beside them, through the same checks the ad mediator applies when it loads them.
void CheckAdSettingsDocuments(const std::filesystem::path& assetsDir, Problems& problems);

}  // namespace zunk::content
