/*
 * Keeps the initialised flag for AdMob and posts the completion callback to AdSdkSystem.
 */
#include "platform/adsdk/MobileAds.h"

#include "platform/adsdk/AdSdkSystem.h"
#include "platform/services/Log.h"

namespace engine::adsdk {

ENGINE_REFLECT(MobileAds) {
    ENGINE_METHOD(IsInitialized);
    ENGINE_RESET(&MobileAds::Reset);
}

namespace {
bool initialized = false;
}

void MobileAds::Initialize(std::function<void()> onInitialized) {
    if (!initialized) Log::Info("MobileAds: initialised");
    initialized = true;
    if (onInitialized) AdSdkSystem::Get().Post(SdkOwner::AdMob, std::move(onInitialized));
}

bool MobileAds::IsInitialized() {
    return initialized;
}

// Clear works by owner, so it drops any timer or overlay held under SdkOwner::AdMob, not just
// completions.
void MobileAds::Reset() {
    initialized = false;
    AdSdkSystem::Get().Clear(SdkOwner::AdMob);
}

}  // namespace engine::adsdk
