// vehicles.json, read as the garage and the gameplay scene read it.
#include "FuzzSupport.h"
#include "game/content/VehicleReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = fuzzsupport::ScratchFolder() / zunk::content::kVehiclesFile;
    fuzzsupport::WriteBytes(file, fuzzsupport::AsText(data, size));
    zunk::content::Problems problems;
    (void)zunk::content::ReadVehiclesFile(file, problems);
    for (const auto& p : problems.list()) (void)p.Line();
    return 0;
}
