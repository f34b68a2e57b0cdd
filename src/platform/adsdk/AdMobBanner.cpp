/*
 * Keeps a banner view in step with two facts: whether the app wants it shown and whether an ad has
 * loaded. Show, Hide and the load answer each change one flag and then call Sync, which makes the
 * slot visible only while both hold. Load answers arrive later through StartAdMobLoad and reach
 * the state by a weak pointer.
 */
#include "platform/adsdk/AdMobBanner.h"

#include "platform/adsdk/AdMobLoad.h"
#include "platform/adsdk/AdSandbox.h"
#include "platform/adsdk/AdSdkSystem.h"
#include "platform/adsdk/MobileAds.h"
#include "platform/services/Ascii.h"
#include "platform/services/Log.h"

namespace engine::adsdk {

struct AdMobBanner::State {
    State(AdMobBanner* o, AdSize size, AdPosition position)
        : owner(o), slot(kAdMobNetwork, "AdMobBanner", "AdMob Banner", size, position) {}
    AdMobBanner* owner;
    BannerSlot slot;
    bool shown = true;  // a new banner view shows its ad as soon as it has one
    bool loaded = false;
    AdSdkSystem::TimerId loadTimer = 0;

    void Sync() { slot.SetVisible(shown && loaded); }
};

AdMobBanner::AdMobBanner(std::string adUnitId, AdSize size, AdPosition position)
    : adUnitId_(std::move(adUnitId)),
      size_(size),
      position_(position),
      state_(std::make_shared<State>(this, size, position)) {}

AdMobBanner::~AdMobBanner() {
    AdSdkSystem::Get().Cancel(state_->loadTimer);
}

void AdMobBanner::LoadAd(const AdRequest& /*request*/) {
    // A banner that has an ad keeps showing it when a new request fails.
    StartAdMobLoad(state_, adUnitId_, {"the banner ", "a banner"}, [](State& s) {
        s.loaded = true;
        s.Sync();
    });
}

bool AdMobBanner::IsLoaded() const {
    return state_->loaded;
}

void AdMobBanner::Show() {
    state_->shown = true;
    state_->Sync();
}

void AdMobBanner::Hide() {
    state_->shown = false;
    state_->Sync();
}

bool AdMobBanner::IsVisible() const {
    return state_->slot.visible();
}

void AdMobBanner::Destroy() {
    AdSdkSystem::Get().Cancel(state_->loadTimer);
    // A fresh state cuts off answers that still hold the old one weakly, and letting go of the old
    // one removes its banner. Unlike a newly made view this one starts hidden, so it takes both
    // LoadAd and Show to bring it back.
    state_ = std::make_shared<State>(this, size_, position_);
    state_->shown = false;
}

}  // namespace engine::adsdk
