#pragma once
#include <string>

#include "platform/adsdk/AdSdkTypes.h"
#include "platform/core/Component.h"

namespace engine::adsdk {

// The on-screen object of a banner: a Canvas (sortingOrder kSortingOrder) whose child "Banner"
// is a strip anchored at the banner's position (top or bottom edge; left, centre or right)
// with a Text naming the network. Banners survive scene changes; the SDK activates the object
// exactly while the banner is shown and has an ad.
//
// Object names: "AdMobBanner", "AppLovinBanner", "AdColonyBanner".
class AdBanner : public Component {
    ENGINE_COMPONENT(AdBanner, Component)
public:
    static constexpr int kSortingOrder = 31000;

    std::string network;  // the sandbox's name
    AdPosition position = AdPosition::Top;
    AdSize size = AdSize::Banner;

    // Places the strip for `position` and `size`.
    void Layout();
};

}  // namespace engine::adsdk
