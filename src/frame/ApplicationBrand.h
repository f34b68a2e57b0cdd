#pragma once
#include <string>

#include "platform/core/FieldCodec.h"

namespace zunk {

// The publisher brand under which the application is published: its name and links.
struct ApplicationBrand {
    std::string BrandName;
    std::string MoreAppURL_Android;
    std::string MoreAppsURL_iOS;
    std::string FB_URL;
    std::string Twitter_URL;
    std::string GPlus_URL;
    std::string AppLovinAppID;

    friend bool operator==(const ApplicationBrand&, const ApplicationBrand&) = default;
};

}  // namespace zunk
