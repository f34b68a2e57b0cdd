#pragma once
#include <string>

#include "platform/core/Reflection.h"

namespace zunk {

// The texts the AdColony adapter hands to the AdColony SDK. The ad controller replaces AppID and
// InterstitialZoneID from the settings when it initialises its ids.
class Constants {
    ENGINE_CLASS(Constants)
public:
    static std::string AppID;
    static std::string InterstitialZoneID;
    static std::string CurrencyZoneID;
    static std::string BannerZoneID;
};

}  // namespace zunk
