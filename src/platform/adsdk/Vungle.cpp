/*
 * Plays Vungle videos by placement: one cache loads the placements, and a timed overlay stands in
 * for the video. Init switches the service on and fills the cache, LoadAd adds to it, and PlayAd
 * takes a loaded ad, opens the overlay and starts a reload once the overlay has ended. Init has to
 * succeed first, because LoadAd and PlayAd turn callers away until the shared state says
 * initialised. Posted events and the overlay carry SdkOwner::Vungle, the same tag Reset passes to
 * clear them.
 */
#include "platform/adsdk/Vungle.h"

#include "platform/adsdk/AdSandbox.h"
#include "platform/adsdk/AdSdkSystem.h"
#include "platform/adsdk/PlacementCache.h"
#include "platform/services/Ascii.h"
#include "platform/services/Log.h"

namespace engine::adsdk {

ENGINE_REFLECT(Vungle) {
    ENGINE_METHOD(IsInitialized);
    ENGINE_RESET(&Vungle::Reset);
}

Event<> Vungle::OnInitializeEvent;
Event<std::string> Vungle::OnAdStartedEvent;
Event<std::string, AdFinishedEventArgs> Vungle::OnAdFinishedEvent;
Event<std::string, bool> Vungle::AdPlayableEvent;

namespace {

constexpr const char* kNetwork = "vungle";

struct VungleState {
    bool initialized = false;
    std::string appId;
    bool showing = false;
};

VungleState& State() {
    static VungleState state;
    return state;
}

// Allocated once and never deleted, so no destructor runs at process exit. Changes the cache
// reports go straight out through AdPlayableEvent.
PlacementCache& Cache() {
    static PlacementCache* cache =
        new PlacementCache(SdkOwner::Vungle, kNetwork, [](const std::string& placement, bool playable) {
            Vungle::AdPlayableEvent.Invoke(placement, playable);
        });
    return *cache;
}

// Reports a play that never reached the screen: the default arguments mean not completed and 0
// seconds watched. Posting keeps listeners from running inside the PlayAd call.
void PostUnfinished(const std::string& placement) {
    AdSdkSystem::Get().Post(SdkOwner::Vungle, [placement] {
        Vungle::OnAdFinishedEvent.Invoke(placement, AdFinishedEventArgs{});
    });
}

}  // namespace

void Vungle::Init(std::string appId, std::vector<std::string> placements) {
    VungleState& s = State();
    if (appId.empty()) {
        Log::Error("Vungle: Init needs an app id; Vungle stays off");
        return;
    }
    // A repeated Init keeps the first app id and sends no second OnInitializeEvent, but its
    // placements are still added below.
    if (!s.initialized) {
        s.initialized = true;
        s.appId = std::move(appId);
        Log::Info("Vungle: initialised with app id " + QuoteForLog(s.appId));
        AdSdkSystem::Get().Post(SdkOwner::Vungle, [] { OnInitializeEvent.Invoke(); });
    }
    for (const auto& placement : placements)
        if (!placement.empty()) Cache().Add(placement);
}

bool Vungle::IsInitialized() {
    return State().initialized;
}

const std::string& Vungle::appId() {
    return State().appId;
}

void Vungle::LoadAd(std::string placementId) {
    if (!State().initialized) {
        Log::Warning("Vungle: LoadAd before Init");
        return;
    }
    if (placementId.empty()) {
        Log::Warning("Vungle: LoadAd without a placement id");
        return;
    }
    Cache().Add(placementId);
}

bool Vungle::IsAdvertAvailable(std::string_view placementId) {
    const VungleState& s = State();
    // While a video is on screen every placement counts as unavailable, which is what limits
    // PlayAd to one video at a time.
    return s.initialized && !s.showing && Cache().IsReady(placementId);
}

void Vungle::PlayAd(std::string placementId) {
    PlayAd(PlayOptions{}, std::move(placementId));
}

void Vungle::PlayAd(const PlayOptions& /*options*/, std::string placementId) {
    VungleState& s = State();
    const std::string quoted = "\"" + QuoteForLog(placementId) + "\"";
    if (!s.initialized) {
        Log::Warning("Vungle: PlayAd(" + quoted + ") before Init; nothing is shown");
        PostUnfinished(placementId);
        return;
    }
    if (!IsAdvertAvailable(placementId)) {
        Log::Warning("Vungle: PlayAd(" + quoted + ") with no ad available; nothing is shown");
        PostUnfinished(placementId);
        return;
    }
    // The cached ad is used up before the outcome is known, so a failed play costs it too. Both
    // paths below therefore have to call Reload.
    Cache().Take(placementId);
    AdSdkSystem& system = AdSdkSystem::Get();
    system.Post(SdkOwner::Vungle, [placementId] { AdPlayableEvent.Invoke(placementId, false); });
    const ShowResult outcome = AdSandbox::VideoOutcome(kNetwork);
    if (outcome == ShowResult::Failed) {
        Log::Warning("Vungle: the video of " + quoted + " failed to play");
        PostUnfinished(placementId);
        Cache().Reload(placementId);
        return;
    }
    // Set only once the overlay is certain to be requested; the overlay's end callback clears it
    // again.
    s.showing = true;
    system.Post(SdkOwner::Vungle, [placementId] { OnAdStartedEvent.Invoke(placementId); });
    AdSdkSystem::OverlaySpec spec;
    spec.network = kNetwork;
    spec.objectName = "VungleVideoAd";
    spec.caption = "Vungle Video";
    spec.video = true;
    spec.seconds = AdSandbox::ShowSeconds(kNetwork);
    system.OpenOverlay(
        SdkOwner::Vungle, spec, [placementId, outcome](AdSdkSystem::OverlayEnd end, double shown) {
            // The flag is cleared and the reload requested before listeners hear of the finish, so
            // a listener can play another loaded placement at once.
            State().showing = false;
            AdFinishedEventArgs args;
            // Both conditions count: closing early with the outcome Finished gives false, and so
            // does running to the end with the outcome Skipped.
            args.IsCompletedView = end == AdSdkSystem::OverlayEnd::TimeUp && outcome == ShowResult::Finished;
            args.TimeWatched = shown;
            Cache().Reload(placementId);
            OnAdFinishedEvent.Invoke(placementId, args);
        });
}

void Vungle::Reset() {
    State() = VungleState{};
    Cache().Clear();
    AdSdkSystem::Get().Clear(SdkOwner::Vungle);
    OnInitializeEvent.RemoveAllListeners();
    OnAdStartedEvent.RemoveAllListeners();
    OnAdFinishedEvent.RemoveAllListeners();
    AdPlayableEvent.RemoveAllListeners();
}

}  // namespace engine::adsdk
