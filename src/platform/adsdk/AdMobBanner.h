#pragma once
#include <memory>
#include <string>

#include "platform/adsdk/AdSdkTypes.h"
#include "platform/ui/Event.h"

namespace engine::adsdk {

// A Google AdMob banner view for one ad unit at a screen position. It is visible from creation
// until hidden; on screen it is a banner object (see AdBanner) that appears once an ad has
// loaded and while the view is shown. Banners belong to the app, not to a scene, so the object
// survives scene changes (and is rebuilt in a new runtime).
//
// Notifications run on the main thread inside a later frame; destroying the handle (or Destroy)
// removes the banner and drops them.
class AdMobBanner {
public:
    AdMobBanner(std::string adUnitId, AdSize size, AdPosition position);
    ~AdMobBanner();
    AdMobBanner(const AdMobBanner&) = delete;
    AdMobBanner& operator=(const AdMobBanner&) = delete;

    const std::string& adUnitId() const { return adUnitId_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }

    void LoadAd(const AdRequest& request = {});
    bool IsLoaded() const;
    void Show();
    void Hide();
    // Shown, and an ad to show: the banner object is on screen.
    bool IsVisible() const;
    void Destroy();

    Event<> OnAdLoaded;
    Event<std::string> OnAdFailedToLoad;  // the reason

    struct State;

private:
    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
    std::shared_ptr<State> state_;
};

}  // namespace engine::adsdk
