#pragma once
#include <string>
#include <vector>

#include "platform/core/FieldCodec.h"

namespace engine::adsdk {

// How a shown video ended, as the networks report it.
ENGINE_ENUM(ShowResult, int, Failed = 0, Skipped = 1, Finished = 2)

// An AdMob banner's size; the smart banner spans the screen width.
ENGINE_ENUM(AdSize, int, Banner = 0, SmartBanner = 1, MediumRectangle = 2, Leaderboard = 3)

// Where a banner sits on the screen.
ENGINE_ENUM(AdPosition, int, Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5,
            Center = 6)

// What an AdMob load asks for; a default request asks for any ad.
struct AdRequest {
    std::vector<std::string> keywords;
    std::vector<std::string> testDevices;
};

}  // namespace engine::adsdk
