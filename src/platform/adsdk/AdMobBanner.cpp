#include "platform/adsdk/AdMobBanner.h"

#include "platform/adsdk/AdSandbox.h"
#include "platform/adsdk/AdSdkSystem.h"
#include "platform/adsdk/MobileAds.h"
#include "platform/services/Ascii.h"
#include "platform/services/Log.h"

namespace engine::adsdk {

namespace {
constexpr const char* kNetwork = "admob";
}

struct AdMobBanner::State {
    State(AdMobBanner* o, AdSize size, AdPosition position)
        : owner(o), slot(kNetwork, "AdMobBanner", "AdMob Banner", size, position) {}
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
    AdSdkSystem& system = AdSdkSystem::Get();
    std::weak_ptr<State> weak = state_;
    auto fail = [weak](std::string reason) {
        if (auto s = weak.lock()) s->owner->OnAdFailedToLoad.Invoke(reason);
    };
    if (!MobileAds::IsInitialized()) {
        Log::Warning("AdMob: LoadAd for the banner " + QuoteForLog(adUnitId_) +
                     " before MobileAds.Initialize");
        system.Post(SdkOwner::AdMob, [fail] { fail("MobileAds is not initialized"); });
        return;
    }
    if (adUnitId_.empty()) {
        Log::Warning("AdMob: LoadAd for a banner without an ad unit id");
        system.Post(SdkOwner::AdMob, [fail] { fail("Invalid ad unit id"); });
        return;
    }
    system.Cancel(state_->loadTimer);
    state_->loadTimer = system.After(SdkOwner::AdMob, AdSandbox::LoadDelay(kNetwork), [weak] {
        auto s = weak.lock();
        if (!s) return;
        s->loadTimer = 0;
        if (AdSandbox::Fills(kNetwork)) {
            s->loaded = true;
            s->Sync();
            s->owner->OnAdLoaded.Invoke();
        } else {
            // A banner that has an ad keeps showing it; only the new request failed.
            s->owner->OnAdFailedToLoad.Invoke("No fill");
        }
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
    state_ = std::make_shared<State>(this, size_, position_);
    state_->shown = false;
}

}  // namespace engine::adsdk
