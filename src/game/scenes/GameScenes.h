#pragma once

namespace zunk {

// The scene the application starts in.
inline constexpr const char* kStartScene = "StartLoading";
// Where the start scene leads: it sends a first-time player to choose a driver.
inline constexpr const char* kStartRoutingScene = "StartRouting";

// Registers every scene of the game under its name; calling it again changes nothing.
void RegisterGameScenes();

}  // namespace zunk
