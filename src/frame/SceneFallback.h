#pragma once
#include <string_view>

namespace zunk {

// The scene a loading scene turns to when the stored target cannot be loaded, so the player is
// never left on a loading screen.
inline constexpr std::string_view kFallbackScene = "MainMenu";

// Logs that `scene` cannot be loaded and names the fallback; false when `scene` is the fallback
// itself (nothing left to try).
bool ReportUnloadableScene(std::string_view scene);

}  // namespace zunk
