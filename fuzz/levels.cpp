// levels.json with every block a level may hold (zones, start, checkpoints, intro, race, chase,
// derby), read as the gameplay scene and --check-content read it.
#include "FuzzSupport.h"
#include "game/content/LevelReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = fuzzsupport::ScratchFolder() / zunk::content::kLevelsFile;
    fuzzsupport::WriteBytes(file, fuzzsupport::AsText(data, size));
    zunk::content::Problems problems;
    (void)zunk::content::ReadLevelsFile(file, problems);
    for (const auto& p : problems.list()) (void)p.Line();
    return 0;
}
