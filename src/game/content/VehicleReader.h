#pragma once
#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/content/Problems.h"
#include "game/content/VehicleRecord.h"

namespace zunk::content {

inline constexpr const char* kVehiclesFile = "vehicles.json";

// Every usable car of `file` (an assets folder's vehicles.json) in file order; an entry that is
// not an object is left out. Problems are added as they are found and never stop the reading.
std::vector<VehicleRecord> ReadVehiclesFile(const std::filesystem::path& file, Problems& problems);
// The records of a "vehicles" list already parsed.
std::vector<VehicleRecord> ReadVehicles(const nlohmann::json& list, Problems& problems);

}  // namespace zunk::content
