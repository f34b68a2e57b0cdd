// rewards.json (the daily reward cycle and the card gift tiers), against a known and an unknown
// item list.
#include "FuzzSupport.h"
#include "game/content/RewardsReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (int itemCount : {6, -1}) {
        fuzzsupport::ReadAsContentFile(zunk::content::kRewardsFile, data, size,
                                       [&](const auto& file, auto& problems) {
                                           zunk::content::ReadRewardsFile(file, itemCount, problems);
                                       });
    }
    return 0;
}
