#pragma once
#include <string>

#include "platform/core/Component.h"

namespace engine::adsdk {

// The full-screen object of a shown interstitial or video, built in the current scene by the
// SDK that shows it:
//
//   <objectName>    Canvas (sortingOrder kSortingOrder), CanvasGroup (blocks input), AdOverlay
//     Backdrop      Image over the whole screen (takes every click under the ad)
//     Caption       Text naming the network, e.g. "AdMob Interstitial"
//     Close         Button, label "Close": closes the ad now
//
// Object names and captions by network: "AdMobInterstitialAd" / "AdMob Interstitial",
// "UnityAdsVideoAd" / "Unity Ads Video" (rewarded: "Unity Ads Rewarded Video"),
// "AppLovinInterstitialAd" / "AppLovin Interstitial", "AdColonyInterstitialAd" /
// "AdColony Interstitial", "VungleVideoAd" / "Vungle Video".
//
// The SDK times the ad on unscaled time, so a paused game (time scale 0) does not hold it up. If
// the scene goes away while it is open, the SDK still sends its closed notification once.
class AdOverlay : public Component {
    ENGINE_COMPONENT(AdOverlay, Component)
public:
    static constexpr int kSortingOrder = 32000;

    std::string network;  // the sandbox's name: "admob", "unityad", ...
    std::string caption;
    bool video = false;

    // Ends the ad as its close button does (a video ends skipped unless already at its end).
    void Close();
    // Unscaled seconds until it closes by itself.
    float SecondsLeft() const;

    void OnDestroy() override;

    long long session = 0;  // set by the SDK
};

}  // namespace engine::adsdk
