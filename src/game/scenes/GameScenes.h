#pragma once

namespace zunk {

// The scene the application starts in.
inline constexpr const char* kStartScene = "StartLoading";

// Registers every scene of the game under its name; calling it again changes nothing.
void RegisterGameScenes();

}  // namespace zunk
