/*
 * Decides whether a load may start at all, checking initialization before the ad unit id, so an
 * empty id before initialization is reported as the missing initialization.
 */
#include "platform/adsdk/AdMobLoad.h"

#include "platform/adsdk/MobileAds.h"
#include "platform/services/Log.h"

namespace engine::adsdk {

bool RefuseAdMobLoad(const std::string& adUnitId, const AdMobLoadNames& names,
                     std::function<void(std::string)> failed) {
    const char* reason = nullptr;
    if (!MobileAds::IsInitialized()) {
        Log::Warning(std::string("AdMob: LoadAd for ") + names.beforeUnit + QuoteForLog(adUnitId) +
                     " before MobileAds.Initialize");
        reason = "MobileAds is not initialized";
    } else if (adUnitId.empty()) {
        Log::Warning(std::string("AdMob: LoadAd for ") + names.withoutUnit + " without an ad unit id");
        reason = "Invalid ad unit id";
    } else {
        return false;
    }
    // Both reasons are string literals, so the captured pointer is still valid when the posted
    // call runs in a later frame.
    AdSdkSystem::Get().Post(SdkOwner::AdMob, [failed = std::move(failed), reason] { failed(reason); });
    return true;
}

}  // namespace engine::adsdk
