// levels.json with every block a level may hold (zones, start, checkpoints, intro, race, chase,
// derby), read as the gameplay scene and --check-content read it.
#include "FuzzSupport.h"
#include "game/content/LevelReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::ReadAsContentFile(
        zunk::content::kLevelsFile, data, size,
        [](const auto& file, auto& problems) { zunk::content::ReadLevelsFile(file, problems); });
    return 0;
}
