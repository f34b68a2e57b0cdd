#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/adsdk/AdSandbox.h"
#include "platform/adsdk/AdSdkSystem.h"

namespace engine::adsdk {

// The sandbox's name of the network.
inline constexpr const char* kAdMobNetwork = "admob";

// How the warning of a refused load names the ad.
struct AdMobLoadNames {
    const char* beforeUnit;   // stands before the quoted ad unit id
    const char* withoutUnit;  // the ad, when it has no ad unit id
};

// A load before MobileAds.Initialize or without an ad unit id is refused: a warning now, and
// OnAdFailedToLoad with the reason in a later frame. True when refused.
bool RefuseAdMobLoad(const std::string& adUnitId, const AdMobLoadNames& names,
                     std::function<void(std::string)> failed);

// One AdMob load as the sandbox plays it, for a handle whose State holds `owner` (with OnAdLoaded
// and OnAdFailedToLoad) and `loadTimer`: a refused load, or the answer of the fill roll after the
// sandbox's load delay. The load replaces the one under way; `filled` records the new ad before
// OnAdLoaded. Pending answers hold the state weakly, so a dropped handle hears nothing.
// True when the load is under way.
template <class State, class Filled>
bool StartAdMobLoad(const std::shared_ptr<State>& state, const std::string& adUnitId,
                    const AdMobLoadNames& names, Filled filled) {
    std::weak_ptr<State> weak = state;
    if (RefuseAdMobLoad(adUnitId, names, [weak](std::string reason) {
            if (auto s = weak.lock()) s->owner->OnAdFailedToLoad.Invoke(reason);
        }))
        return false;
    AdSdkSystem& system = AdSdkSystem::Get();
    system.Cancel(state->loadTimer);
    state->loadTimer = system.After(SdkOwner::AdMob, AdSandbox::LoadDelay(kAdMobNetwork),
                                    [weak, filled = std::move(filled)] {
                                        auto s = weak.lock();
                                        if (!s) return;
                                        s->loadTimer = 0;
                                        if (AdSandbox::Fills(kAdMobNetwork)) {
                                            filled(*s);
                                            s->owner->OnAdLoaded.Invoke();
                                        } else {
                                            s->owner->OnAdFailedToLoad.Invoke("No fill");
                                        }
                                    });
    return true;
}

}  // namespace engine::adsdk
