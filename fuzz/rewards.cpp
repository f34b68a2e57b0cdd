// rewards.json (the daily reward cycle and the card gift tiers), against a known and an unknown
// item list.
#include "FuzzSupport.h"
#include "game/content/RewardsReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = fuzzsupport::ScratchFolder() / zunk::content::kRewardsFile;
    fuzzsupport::WriteBytes(file, fuzzsupport::AsText(data, size));
    for (int itemCount : {6, -1}) {
        zunk::content::Problems problems;
        (void)zunk::content::ReadRewardsFile(file, itemCount, problems);
        for (const auto& p : problems.list()) (void)p.Line();
    }
    return 0;
}
