#pragma once
#include <string>
#include <vector>

#include "ads/AdvertisementInfo.h"
#include "ads/AdvertisementTypes.h"

namespace zunk {

// One app event of the ad settings: a skip count and the networks that share its draw.
class AdvertisementEvent {
public:
    std::string RawName;  // the event name as the document writes it
    AdvertisementEventType DefinedName = AdvertisementEventType::Default;
    std::vector<AdvertisementInfo> Advertisements;
    int MaximumPercentage = 0;  // exclusive upper bound of the draw
    int SkipCount = 0;          // calls skipped between two ads; 0 = never skip

    // Lays the entries' ranges end to end from 0, each as wide as its percentage.
    void RefreshAdvertisementRandomRangeLimits();

    bool TestExistenceOfAdvertisement(AdvertisementType type) const;

    // The network to show for this occurrence of the event, or NONE. Advances the skip counter
    // in the preference store when SkipCount is not 0, so call it once per occurrence.
    AdvertisementType GetRandomAdTypeShownThisTime();

    // The preference key of this event's skip counter: DefinedName's name + "SkipCount".
    const std::string& SkipCountKey() const;

    // Redraws after an icon-ad hit are bounded by this; the last one answers NONE.
    static constexpr int kMaxRedraws = 1000;

private:
    mutable std::string skipCountKey_;
    mutable AdvertisementEventType skipCountKeyFor_ = AdvertisementEventType::Default;
};

}  // namespace zunk
