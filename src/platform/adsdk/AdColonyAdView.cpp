/*
 * Controls an AdColony banner on screen through three flags and one banner slot. Each public
 * action and MarkLoaded changes a flag and then calls Sync, which works out visibility afresh, so
 * the result depends on the flags and not on the order of the calls.
 */
#include "platform/adsdk/AdColonyAdView.h"

#include "platform/adsdk/AdSdkSystem.h"

namespace engine::adsdk {

struct AdColonyAdView::State {
    State(AdSize size, AdPosition position)
        : slot("adcolony", "AdColonyBanner", "AdColony Banner", size, position) {}
    BannerSlot slot;
    bool loaded = false;
    bool shown = true;  // a view is on screen from the moment it loads
    bool destroyed = false;

    // Destroyed outweighs the rest and no method clears it, so ShowAdView after DestroyAdView
    // leaves the banner off. Before loading, shown is already true but loaded holds the banner
    // back.
    void Sync() { slot.SetVisible(loaded && shown && !destroyed); }
};

AdColonyAdView::AdColonyAdView(std::string zoneId, AdSize size, AdPosition position)
    : zoneId_(std::move(zoneId)),
      size_(size),
      position_(position),
      state_(std::make_shared<State>(size, position)) {}

AdColonyAdView::~AdColonyAdView() = default;

void AdColonyAdView::ShowAdView() {
    state_->shown = true;
    state_->Sync();
}

void AdColonyAdView::HideAdView() {
    state_->shown = false;
    state_->Sync();
}

void AdColonyAdView::DestroyAdView() {
    state_->destroyed = true;
    state_->Sync();
}

void AdColonyAdView::MarkLoaded() {
    state_->loaded = true;
    state_->Sync();
}

bool AdColonyAdView::IsVisible() const {
    // Asks the slot itself rather than recomputing from the flags.
    return state_->slot.visible();
}

}  // namespace engine::adsdk
