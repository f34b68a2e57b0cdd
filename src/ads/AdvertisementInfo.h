#pragma once
#include <string>

#include "ads/AdvertisementTypes.h"

namespace zunk {

// One network entry of an ad event: its share of the draw and the half-open range
// [RandomRangeStart, RandomRangeEnd) of draw values that select it.
struct AdvertisementInfo {
    AdvertisementType Type = AdvertisementType::NONE;
    std::string RawType;  // the network name as the document writes it
    int Percentage = 0;
    int RandomRangeStart = 0;
    int RandomRangeEnd = 0;
};

}  // namespace zunk
