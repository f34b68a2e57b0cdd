#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/adsdk/AdColonyAdView.h"
#include "platform/adsdk/AdColonyInterstitial.h"
#include "platform/adsdk/AdSdkTypes.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Event.h"

namespace engine::adsdk {

ENGINE_ENUM(AdOrientationType, int, AdColonyOrientationPortrait = 0, AdColonyOrientationLandscape = 1,
            AdColonyOrientationAll = 2)

// Sample targeting data; the simulated servers accept anything.
struct AdColonyUserMetadata {
    int age = 0;
    std::string gender;
    std::vector<std::string> interests;
    double latitude = 0.0;
    double longitude = 0.0;
    std::string zipCode;
    int householdIncome = 0;
    std::string maritalStatus;
    std::string educationLevel;
    std::map<std::string, std::string> customOptions;
};

struct AdColonyAppOptions {
    std::string userId;
    AdOrientationType adOrientation = AdOrientationType::AdColonyOrientationAll;
    std::map<std::string, std::string> customOptions;
    AdColonyUserMetadata userMetadata;
};

struct AdColonyAdOptions {
    bool showPrePopup = false;
    bool showPostPopup = false;
};

struct AdColonyZone {
    std::string identifier;
    bool enabled = true;
};

// AdColony: interstitials by zone and banner views. Configure first (app id and zone ids);
// OnConfigurationCompleted then lists the zones. Requests answer after the sandbox's load delay
// with OnRequestInterstitial or OnRequestInterstitialFailedWithZone; a shown interstitial sends
// OnOpened and, when its overlay goes away, OnClosed. When the network stops filling, loaded
// interstitials expire (OnExpiring). Every event runs on the main thread in a later frame.
class AdColony {
    ENGINE_CLASS(AdColony)
public:
    // Never blocks. An empty app id is refused with a logged error.
    static void Configure(std::string appId, AdColonyAppOptions options, std::vector<std::string> zoneIds);
    static bool IsConfigured();
    static const std::string& appId();

    // Not configured or an empty zone id: a logged warning and the failed-with-zone event.
    static void RequestInterstitialAd(std::string zoneId, AdColonyAdOptions options = {});
    // An expired, already shown or null interstitial: a logged warning and nothing else.
    static void ShowAd(const std::shared_ptr<AdColonyInterstitial>& ad);

    // Not configured: a logged warning and OnAdViewFailedToLoad.
    static void RequestAdView(std::string zoneId, AdSize size, AdPosition position,
                              AdColonyAdOptions options = {});

    static Event<std::vector<AdColonyZone>> OnConfigurationCompleted;
    static Event<std::shared_ptr<AdColonyInterstitial>> OnRequestInterstitial;
    static Event<std::string> OnRequestInterstitialFailedWithZone;
    static Event<std::shared_ptr<AdColonyInterstitial>> OnOpened;
    static Event<std::shared_ptr<AdColonyInterstitial>> OnClosed;
    static Event<std::shared_ptr<AdColonyInterstitial>> OnExpiring;
    // The simulated servers never send these three; they exist for the adapter to subscribe.
    static Event<std::shared_ptr<AdColonyInterstitial>, std::string, int> OnIAPOpportunity;
    static Event<std::string, bool, std::string, int> OnRewardGranted;
    static Event<std::string, std::string> OnCustomMessageReceived;
    static Event<std::shared_ptr<AdColonyAdView>> OnAdViewLoaded;
    static Event<std::shared_ptr<AdColonyAdView>> OnAdViewFailedToLoad;

    // Process-start state: not configured, no listeners, pending events dropped.
    static void Reset();
};

}  // namespace engine::adsdk
