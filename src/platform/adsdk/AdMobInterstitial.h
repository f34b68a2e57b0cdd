#pragma once
#include <memory>
#include <string>

#include "platform/adsdk/AdSdkTypes.h"
#include "platform/ui/Event.h"

namespace engine::adsdk {

// A Google AdMob interstitial for one ad unit. One ad at a time: LoadAd asks the network, the
// answer comes back after the sandbox's load delay as OnAdLoaded or OnAdFailedToLoad; Show puts
// up the full-screen overlay (OnAdOpening), and OnAdClosed follows when it goes away. A shown ad
// is used up: IsLoaded is false until the next LoadAd succeeds.
//
// Every notification runs on the main thread inside a later frame, never from the call that
// caused it. Destroying the handle (or Destroy) drops its pending notifications.
class AdMobInterstitial {
public:
    explicit AdMobInterstitial(std::string adUnitId);
    ~AdMobInterstitial();
    AdMobInterstitial(const AdMobInterstitial&) = delete;
    AdMobInterstitial& operator=(const AdMobInterstitial&) = delete;

    const std::string& adUnitId() const { return adUnitId_; }

    // A load while another is under way replaces it (only the last one answers).
    void LoadAd(const AdRequest& request = {});
    bool IsLoaded() const;
    // Without a loaded ad: a logged warning and nothing else.
    void Show();
    // Drops the ad and every pending notification; the handle stays usable.
    void Destroy();

    Event<> OnAdLoaded;
    Event<std::string> OnAdFailedToLoad;  // the reason
    Event<> OnAdOpening;
    Event<> OnAdClosed;

    struct State;

private:
    std::string adUnitId_;
    std::shared_ptr<State> state_;
};

}  // namespace engine::adsdk
