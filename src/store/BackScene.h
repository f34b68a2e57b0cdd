#pragma once
#include <string_view>

namespace zunk {

// Loads, through the loading scene, the scene whose name the preference key holds (an empty name
// when the key is absent; the loading scene falls back from there).
void LoadBackScene(std::string_view key);

}  // namespace zunk
