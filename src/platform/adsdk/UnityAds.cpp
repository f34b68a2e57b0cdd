/*
 * Simulates a video SDK with two fixed placements whose ads load by themselves. Initialize hands
 * both to a PlacementCache; Show takes a ready ad, opens an overlay and, when that ends, reloads
 * the placement and reports the result. One showing flag covers both placements, so one video runs
 * at a time. Refused shows also report, as Failed, through a posted callback.
 */
#include "platform/adsdk/UnityAds.h"

#include "platform/adsdk/AdSandbox.h"
#include "platform/adsdk/AdSdkSystem.h"
#include "platform/adsdk/PlacementCache.h"
#include "platform/services/Ascii.h"
#include "platform/services/Log.h"

namespace engine::adsdk {

ENGINE_REFLECT(UnityAds) {
    ENGINE_METHOD(isInitialized);
    ENGINE_METHOD(isShowing);
    ENGINE_RESET(&UnityAds::Reset);
}

namespace {

constexpr const char* kNetwork = "unityad";

struct UnityState {
    bool initialized = false;
    bool testMode = false;
    std::string gameId;
    bool showing = false;
};

UnityState& State() {
    static UnityState state;
    return state;
}

// Allocated once and never deleted, because the cache's frame hook keeps a pointer to it for the
// life of the process.
PlacementCache& Cache() {
    static PlacementCache* cache = new PlacementCache(SdkOwner::UnityAds, kNetwork);
    return *cache;
}

// Returns an owned string, since the overlay's callback needs the name after the caller's view may
// be gone.
std::string PlacementOf(std::string_view placementId) {
    return placementId.empty() ? std::string(UnityAds::kDefaultPlacement) : std::string(placementId);
}

// These are the same two names that Initialize adds to the cache; a new placement has to be added
// in both places.
bool IsPlacement(std::string_view placement) {
    return placement == UnityAds::kDefaultPlacement || placement == UnityAds::kRewardedVideoPlacement;
}

// Posts the result instead of calling back directly, so the game's callback does not run inside
// its own Show call.
void Report(std::function<void(ShowResult)> callback, ShowResult result) {
    if (!callback) return;
    AdSdkSystem::Get().Post(SdkOwner::UnityAds,
                            [callback = std::move(callback), result] { callback(result); });
}

}  // namespace

void UnityAds::Initialize(std::string gameId, bool testMode) {
    UnityState& s = State();
    if (gameId.empty()) {
        Log::Error("UnityAds: Initialize needs a game id; Unity Ads stays off");
        return;
    }
    // The first successful call wins: a later one changes neither the game id nor the test mode,
    // and warns only if the id differs.
    if (s.initialized) {
        if (gameId != s.gameId)
            Log::Warning("UnityAds: already initialised with game id " + QuoteForLog(s.gameId) + "; " +
                         QuoteForLog(gameId) + " is ignored");
        return;
    }
    s.initialized = true;
    s.testMode = testMode;
    s.gameId = std::move(gameId);
    Log::Info("UnityAds: initialised with game id " + QuoteForLog(s.gameId));
    Cache().Add(kDefaultPlacement);
    Cache().Add(kRewardedVideoPlacement);
}

bool UnityAds::isInitialized() {
    return State().initialized;
}

const std::string& UnityAds::gameId() {
    return State().gameId;
}

bool UnityAds::IsReady() {
    return IsReady(kDefaultPlacement);
}

bool UnityAds::IsReady(std::string_view placementId) {
    const UnityState& s = State();
    // While a video is up, both placements report not ready, even if the other one has an ad
    // cached.
    return s.initialized && !s.showing && Cache().IsReady(PlacementOf(placementId));
}

void UnityAds::Show() {
    Show(kDefaultPlacement, {});
}

void UnityAds::Show(std::string_view placementId) {
    Show(placementId, {});
}

void UnityAds::Show(std::string_view placementId, ShowOptions options) {
    UnityState& s = State();
    const std::string placement = PlacementOf(placementId);
    const std::string quoted = "\"" + QuoteForLog(placement) + "\"";
    if (!s.initialized) {
        Log::Warning("UnityAds: Show(" + quoted + ") before Initialize; nothing is shown");
        Report(std::move(options.resultCallback), ShowResult::Failed);
        return;
    }
    if (!IsPlacement(placement)) {
        Log::Warning("UnityAds: there is no placement " + quoted + "; nothing is shown");
        Report(std::move(options.resultCallback), ShowResult::Failed);
        return;
    }
    if (s.showing) {
        Log::Warning("UnityAds: Show(" + quoted + ") while another video is on screen; nothing is shown");
        Report(std::move(options.resultCallback), ShowResult::Failed);
        return;
    }
    if (!Cache().IsReady(placement)) {
        Log::Warning("UnityAds: the placement " + quoted + " is not ready; nothing is shown");
        Report(std::move(options.resultCallback), ShowResult::Failed);
        return;
    }
    // The ad is used up before the outcome is known, so a video that fails to play also costs it
    // and needs the Reload below.
    Cache().Take(placement);
    // Decided before anything opens: Failed shows no overlay, and any other outcome is held until
    // the overlay ends. If it is Finished, running to time reports Finished, but the close button
    // reports Skipped.
    const ShowResult outcome = AdSandbox::VideoOutcome(kNetwork);
    if (outcome == ShowResult::Failed) {
        Log::Warning("UnityAds: the video of " + quoted + " failed to play");
        Report(std::move(options.resultCallback), ShowResult::Failed);
        Cache().Reload(placement);
        return;
    }
    s.showing = true;
    AdSdkSystem::OverlaySpec spec;
    spec.network = kNetwork;
    spec.objectName = "UnityAdsVideoAd";
    spec.caption = placement == kRewardedVideoPlacement ? "Unity Ads Rewarded Video" : "Unity Ads Video";
    spec.video = true;
    spec.seconds = AdSandbox::ShowSeconds(kNetwork);
    AdSdkSystem::Get().OpenOverlay(
        SdkOwner::UnityAds, spec,
        [callback = std::move(options.resultCallback), placement, outcome](AdSdkSystem::OverlayEnd end,
                                                                           double) {
            // The flag is cleared and the reload started before the callback runs, so a callback
            // that shows the other placement is not refused as already showing.
            State().showing = false;
            Cache().Reload(placement);
            // Closed early, or gone with its scene: the video was not watched to its end.
            ShowResult result = end == AdSdkSystem::OverlayEnd::TimeUp ? outcome : ShowResult::Skipped;
            if (callback) callback(result);
        });
}

bool UnityAds::isShowing() {
    return State().showing;
}

// An overlay dropped by Clear does not run its callback, so the fresh state is what clears the
// showing flag, and the game gets no result for that video.
void UnityAds::Reset() {
    State() = UnityState{};
    Cache().Clear();
    AdSdkSystem::Get().Clear(SdkOwner::UnityAds);
}

}  // namespace engine::adsdk
