#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace zunk {

// The ad controller lives in the module above the menus, so the menus reach its class-wide
// operations and its ready flag by name. A run without the controller's class logs the miss.
bool CallAdController(std::string_view operation, const std::optional<std::string>& argument = std::nullopt);
bool AdControllerInitialized();

}  // namespace zunk
