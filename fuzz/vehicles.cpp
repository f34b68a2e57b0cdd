// vehicles.json, read as the garage and the gameplay scene read it.
#include "FuzzSupport.h"
#include "game/content/VehicleReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::ReadAsContentFile(
        zunk::content::kVehiclesFile, data, size,
        [](const auto& file, auto& problems) { zunk::content::ReadVehiclesFile(file, problems); });
    return 0;
}
