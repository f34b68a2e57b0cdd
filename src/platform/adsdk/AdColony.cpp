/*
 * Simulates the AdColony SDK on top of a sandbox that decides delays and whether ads fill.
 * Configure must come first; it stores the settings and installs a frame hook. A request waits out
 * the load delay, then either fails or creates an ad and announces it. Interstitials sit in a
 * loaded list until ShowAd moves them to an overlay or the hook expires them, while banner views
 * go straight to their listener. All of this shares one state object, and Reset returns it to its
 * starting values.
 */
#include "platform/adsdk/AdColony.h"

#include <algorithm>

#include "platform/adsdk/AdSandbox.h"
#include "platform/adsdk/AdSdkSystem.h"
#include "platform/services/Ascii.h"
#include "platform/services/Log.h"

namespace engine::adsdk {

ENGINE_REFLECT(AdColony) {
    ENGINE_METHOD(IsConfigured);
    ENGINE_RESET(&AdColony::Reset);
}

Event<std::vector<AdColonyZone>> AdColony::OnConfigurationCompleted;
Event<std::shared_ptr<AdColonyInterstitial>> AdColony::OnRequestInterstitial;
Event<std::string> AdColony::OnRequestInterstitialFailedWithZone;
Event<std::shared_ptr<AdColonyInterstitial>> AdColony::OnOpened;
Event<std::shared_ptr<AdColonyInterstitial>> AdColony::OnClosed;
Event<std::shared_ptr<AdColonyInterstitial>> AdColony::OnExpiring;
Event<std::shared_ptr<AdColonyInterstitial>, std::string, int> AdColony::OnIAPOpportunity;
Event<std::string, bool, std::string, int> AdColony::OnRewardGranted;
Event<std::string, std::string> AdColony::OnCustomMessageReceived;
Event<std::shared_ptr<AdColonyAdView>> AdColony::OnAdViewLoaded;
Event<std::shared_ptr<AdColonyAdView>> AdColony::OnAdViewFailedToLoad;

namespace {

constexpr const char* kNetwork = "adcolony";

// Shared by all the static methods and by the delayed callbacks, which fetch it again through
// State() when they run.
struct AdColonyState {
    bool configured = false;
    std::string appId;
    std::vector<std::string> zones;
    AdColonyAppOptions options;
    long long nextAdId = 1;
    // Loaded interstitials not yet shown or expired, watched for their server withdrawing them.
    std::vector<std::shared_ptr<AdColonyInterstitial>> loaded;
    // The frame hook has been registered; Reset carries this over.
    bool hooked = false;
};

AdColonyState& State() {
    // Built on the first call, so it does not depend on the order in which static objects of other
    // sources are initialised.
    static AdColonyState state;
    return state;
}

void Post(std::function<void()> fn) {
    // Events go through the queue so that listeners run after the calling method has returned. The
    // owner tag matches the one Reset clears.
    AdSdkSystem::Get().Post(SdkOwner::AdColony, std::move(fn));
}

}  // namespace

void AdColony::Configure(std::string appId, AdColonyAppOptions options, std::vector<std::string> zoneIds) {
    AdColonyState& s = State();
    if (appId.empty()) {
        Log::Error("AdColony: Configure needs an app id; AdColony stays off");
        return;
    }
    // Configure may be called again with new settings; the flag keeps a second call from adding
    // another hook that would scan the same list.
    if (!s.hooked) {
        s.hooked = true;
        // Every frame: the interstitials of a server that stopped filling expire.
        AdSdkSystem::Get().AddFrameHook([] {
            AdColonyState& st = State();
            // Each ad remembers the count at its loading, and any difference means the network ran
            // empty since. An ad loaded at count 3 expires in the first frame that reads 4.
            unsigned long count = AdSandbox::EmptyCount(kNetwork);
            std::vector<std::shared_ptr<AdColonyInterstitial>> expired;
            for (const auto& ad : st.loaded)
                if (ad->emptyCount_ != count) expired.push_back(ad);
            if (expired.empty()) return;
            // All are marked before the first handler runs, so a handler that asks sees them expired.
            for (const auto& ad : expired) ad->expired_ = true;
            // The list is also trimmed before any handler runs, because a handler that calls
            // ShowAd on another interstitial changes it. The expired vector keeps the removed ads
            // alive for their events.
            std::erase_if(st.loaded, [](const auto& ad) { return ad->expired_; });
            for (const auto& ad : expired) OnExpiring.Invoke(ad);
        });
    }
    // From here a repeated call replaces the app id, options and zones, while interstitials
    // already loaded stay in the list.
    s.configured = true;
    s.appId = std::move(appId);
    s.options = std::move(options);
    s.zones = std::move(zoneIds);
    Log::Info("AdColony: configured app " + QuoteForLog(s.appId) + " with " + std::to_string(s.zones.size()) +
              " zones");
    std::vector<AdColonyZone> zones;
    for (const auto& id : s.zones)
        if (!id.empty()) zones.push_back(AdColonyZone{id, true});
    // The lambda owns a copy of the list, so another Configure before it runs does not alter what
    // this call reports. Blank ids were left out above.
    Post([zones] { OnConfigurationCompleted.Invoke(zones); });
}

bool AdColony::IsConfigured() {
    return State().configured;
}

const std::string& AdColony::appId() {
    return State().appId;
}

void AdColony::RequestInterstitialAd(std::string zoneId, AdColonyAdOptions options) {
    AdColonyState& s = State();
    if (!s.configured || zoneId.empty()) {
        Log::Warning(!s.configured ? "AdColony: RequestInterstitialAd before Configure"
                                   : "AdColony: RequestInterstitialAd without a zone id");
        Post([zoneId] { OnRequestInterstitialFailedWithZone.Invoke(zoneId); });
        return;
    }
    // Whether the ad fills is asked when the delay ends, not when the request is made, so a
    // sandbox change during the wait counts. Zone id and options are captured by value because the
    // parameters are gone by then.
    AdSdkSystem::Get().After(SdkOwner::AdColony, AdSandbox::LoadDelay(kNetwork), [zoneId, options] {
        AdColonyState& st = State();
        if (!AdSandbox::Fills(kNetwork)) {
            OnRequestInterstitialFailedWithZone.Invoke(zoneId);
            return;
        }
        auto ad = std::make_shared<AdColonyInterstitial>(zoneId, st.nextAdId++);
        ad->emptyCount_ = AdSandbox::EmptyCount(kNetwork);
        ad->withPopups_ = options.showPrePopup || options.showPostPopup;
        // Listed before the event, so a listener can call ShowAd straight away and have the ad
        // taken out of the list again.
        st.loaded.push_back(ad);
        OnRequestInterstitial.Invoke(ad);
    });
}

void AdColony::ShowAd(const std::shared_ptr<AdColonyInterstitial>& ad) {
    AdColonyState& s = State();
    if (!s.configured) {
        Log::Warning("AdColony: ShowAd before Configure; nothing is shown");
        return;
    }
    if (!ad) {
        Log::Warning("AdColony: ShowAd without an interstitial; nothing is shown");
        return;
    }
    // Comes after the null test because it reads the ad's flags.
    if (ad->expired_ || ad->shown_) {
        Log::Warning("AdColony: ShowAd with an interstitial that " +
                     std::string(ad->expired_ ? "has expired" : "was already shown") + "; nothing is shown");
        return;
    }
    // Set at once rather than with OnOpened, so a second ShowAd in the same frame is refused.
    ad->shown_ = true;
    // Out of the list, the ad can no longer be expired by the frame hook while it is on screen.
    s.loaded.erase(std::remove(s.loaded.begin(), s.loaded.end(), ad), s.loaded.end());
    Post([ad] { OnOpened.Invoke(ad); });
    AdSdkSystem::OverlaySpec spec;
    spec.network = kNetwork;
    spec.objectName = "AdColonyInterstitialAd";
    spec.caption = "AdColony Interstitial";
    spec.seconds = AdSandbox::ShowSeconds(kNetwork);
    // The way the overlay ended and its time are ignored: each ending sends the same OnClosed. The
    // lambda's pointer keeps the ad alive until then, even if the caller drops it.
    AdSdkSystem::Get().OpenOverlay(SdkOwner::AdColony, spec,
                                   [ad](AdSdkSystem::OverlayEnd, double) { OnClosed.Invoke(ad); });
}

void AdColony::RequestAdView(std::string zoneId, AdSize size, AdPosition position,
                             AdColonyAdOptions /*options*/) {
    // Made before the checks because the failure event also hands over a view, from which the
    // listener can read the zone id.
    auto view = std::make_shared<AdColonyAdView>(zoneId, size, position);
    if (!State().configured || zoneId.empty()) {
        Log::Warning(!State().configured ? "AdColony: RequestAdView before Configure"
                                         : "AdColony: RequestAdView without a zone id");
        Post([view] { OnAdViewFailedToLoad.Invoke(view); });
        return;
    }
    AdSdkSystem::Get().After(SdkOwner::AdColony, AdSandbox::LoadDelay(kNetwork), [view] {
        if (!AdSandbox::Fills(kNetwork)) {
            OnAdViewFailedToLoad.Invoke(view);
            return;
        }
        // Marked before the event, so the listener receives a view already set to visible and may
        // hide it immediately.
        view->MarkLoaded();
        OnAdViewLoaded.Invoke(view);
    });
}

void AdColony::Reset() {
    // Saved across the state's replacement; with the flag lost, the next Configure would register
    // a second frame hook.
    bool hooked = State().hooked;
    State() = AdColonyState{};
    State().hooked = hooked;
    // Drops this SDK's queued work, so a request made before the reset does not answer into the
    // fresh state.
    AdSdkSystem::Get().Clear(SdkOwner::AdColony);
    for (auto* event : {&OnOpened, &OnClosed, &OnExpiring}) event->RemoveAllListeners();
    OnConfigurationCompleted.RemoveAllListeners();
    OnRequestInterstitial.RemoveAllListeners();
    OnRequestInterstitialFailedWithZone.RemoveAllListeners();
    OnIAPOpportunity.RemoveAllListeners();
    OnRewardGranted.RemoveAllListeners();
    OnCustomMessageReceived.RemoveAllListeners();
    OnAdViewLoaded.RemoveAllListeners();
    OnAdViewFailedToLoad.RemoveAllListeners();
}

}  // namespace engine::adsdk
