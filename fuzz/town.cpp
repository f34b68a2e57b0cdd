// town.json read as the gameplay scene and --check-content read it, then laid out as the scene lays
// it out: whatever the reader lets through must lay out without fault or a runaway count.
#include "FuzzSupport.h"
#include "game/content/TownReader.h"
#include "game/scenes/TownLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace town = zunk::scenes::town;
    fuzzsupport::ReadAsContentFile(
        zunk::content::kTownFile, data, size, [](const auto& file, auto& problems) {
            const zunk::content::TownRecord record = zunk::content::ReadTownFile(file, problems);
            if (!record.usable) return;
            const std::vector<town::TownBlock> blocks = town::LayBlocks(record);
            town::TownRandom random(static_cast<std::uint32_t>(record.seed));
            std::size_t buildings = 0;
            for (const town::TownBlock& block : blocks)
                buildings += town::LayBuildings(block, record.pavementWidthM, 6, random).size();
            const std::size_t lamps = town::LayLamps(record, blocks).size();
            const std::size_t dashes = town::LayLaneDashes(record).size();
            fuzzsupport::Require(buildings + lamps + dashes < 1000000,
                                 "a town laid out a runaway number of things");
            (void)town::TownArea(record);
        });
    return 0;
}
