/*
 * Moves one ad through loading, loaded, on screen and closed, with the flags in a shared state
 * that the callbacks hold weakly. LoadAd hands the wait to StartAdMobLoad, and Show spends the
 * loaded ad and opens an overlay whose end clears showing. MobileAds must be initialized first, or
 * LoadAd is refused and Show only logs.
 */
#include "platform/adsdk/AdMobInterstitial.h"

#include "platform/adsdk/AdMobLoad.h"
#include "platform/adsdk/AdSandbox.h"
#include "platform/adsdk/AdSdkSystem.h"
#include "platform/adsdk/MobileAds.h"
#include "platform/services/Ascii.h"
#include "platform/services/Log.h"

namespace engine::adsdk {

// Pending timers hold it weakly: once the handle drops it (destroyed, or Destroy), they do nothing.
struct AdMobInterstitial::State {
    AdMobInterstitial* owner = nullptr;
    bool loaded = false;  // an ad not yet shown
    bool showing = false;
    // The network's empty count when the ad loaded. With 2 stored here, a network that stops
    // filling moves on to 3 and the ad no longer counts as loaded, even once filling resumes.
    unsigned long emptyCount = 0;
    AdSdkSystem::TimerId loadTimer = 0;
};

AdMobInterstitial::AdMobInterstitial(std::string adUnitId)
    : adUnitId_(std::move(adUnitId)), state_(std::make_shared<State>()) {
    state_->owner = this;
}

AdMobInterstitial::~AdMobInterstitial() {
    AdSdkSystem::Get().Cancel(state_->loadTimer);
}

void AdMobInterstitial::LoadAd(const AdRequest& /*request*/) {
    const bool started = StartAdMobLoad(state_, adUnitId_, {"", "an interstitial"}, [](State& s) {
        s.loaded = true;
        s.emptyCount = AdSandbox::EmptyCount(kAdMobNetwork);
    });
    // An accepted load gives up the ad in hand; a refused one leaves it. The answer is only queued
    // at this point, so this cannot wipe out the new ad.
    if (started) state_->loaded = false;
}

bool AdMobInterstitial::IsLoaded() const {
    return MobileAds::IsInitialized() && state_->loaded &&
           state_->emptyCount == AdSandbox::EmptyCount(kAdMobNetwork);
}

void AdMobInterstitial::Show() {
    if (!MobileAds::IsInitialized()) {
        Log::Warning("AdMob: Show before MobileAds.Initialize; nothing is shown");
        return;
    }
    if (state_->showing) {
        Log::Warning("AdMob: Show for " + QuoteForLog(adUnitId_) + " while its ad is on screen");
        return;
    }
    if (!IsLoaded()) {
        Log::Warning("AdMob: Show for " + QuoteForLog(adUnitId_) + " with no ad loaded; nothing is shown");
        return;
    }
    state_->loaded = false;  // a shown ad is used up
    state_->showing = true;
    std::weak_ptr<State> weak = state_;
    AdSdkSystem& system = AdSdkSystem::Get();
    system.Post(SdkOwner::AdMob, [weak] {
        if (auto s = weak.lock()) s->owner->OnAdOpening.Invoke();
    });
    AdSdkSystem::OverlaySpec spec;
    spec.network = kAdMobNetwork;
    spec.objectName = "AdMobInterstitialAd";
    spec.caption = "AdMob Interstitial";
    spec.seconds = AdSandbox::ShowSeconds(kAdMobNetwork);
    system.OpenOverlay(SdkOwner::AdMob, spec, [weak](AdSdkSystem::OverlayEnd, double) {
        auto s = weak.lock();
        if (!s) return;
        s->showing = false;
        s->owner->OnAdClosed.Invoke();
    });
}

void AdMobInterstitial::Destroy() {
    AdSdkSystem::Get().Cancel(state_->loadTimer);
    // An overlay already open stays up until it ends; its callback then finds the weak pointer
    // empty.
    state_ = std::make_shared<State>();
    state_->owner = this;
}

}  // namespace engine::adsdk
