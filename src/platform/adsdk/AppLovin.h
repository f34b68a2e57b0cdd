#pragma once
#include <string>
#include <string_view>

#include "platform/core/Reflection.h"

namespace engine::adsdk {

// AppLovin: one interstitial and one banner. Its notifications are event messages: the text of
// the event is sent with SendMessage("onAppLovinEventReceived", text) to the active object whose
// name was registered by SetUnityAdListener, in a later frame on the main thread.
//
// Interstitial: PreloadInterstitial answers "LOADEDINTER" or "LOADINTERFAILED" after the load
// delay; ShowInterstitial sends "DISPLAYEDINTER" and, when the overlay goes away, "HIDDENINTER".
// Banner: ShowAd loads it when none is loaded ("LOADEDBANNER" or "LOADBANNERFAILED"; a failed
// banner loads again at the next ShowAd) and shows it at the position set; HideAd hides it. A
// loaded banner keeps its ad.
class AppLovin {
    ENGINE_CLASS(AppLovin)
public:
    // Banner position constants, as the SDK takes them for x and y.
    static constexpr float AD_POSITION_CENTER = -10000.0f;
    static constexpr float AD_POSITION_LEFT = -20000.0f;
    static constexpr float AD_POSITION_RIGHT = -30000.0f;
    static constexpr float AD_POSITION_TOP = -40000.0f;
    static constexpr float AD_POSITION_BOTTOM = -50000.0f;

    static constexpr const char* kReceiverMethod = "onAppLovinEventReceived";

    static void SetSdkKey(std::string sdkKey);
    // Needs a non-empty SDK key (else a logged error and nothing).
    static void InitializeSdk();
    static bool IsInitialized();

    static void PreloadInterstitial();
    static bool HasPreloadedInterstitial();
    // Without a preloaded interstitial: a logged warning and "LOADINTERFAILED".
    static void ShowInterstitial();

    // Banner. Positions are the constants above; any other value is logged and read as the
    // centre. Shown banners move at once.
    static void SetAdPosition(float x, float y);
    static void ShowAd();
    static void ShowAd(float x, float y);
    static void HideAd();
    static bool IsBannerVisible();

    // The name of the object that receives the event messages; empty: none.
    static void SetUnityAdListener(std::string gameObjectName);
    static const std::string& listenerName();

    // Process-start state: no key, not initialised, nothing loaded, no receiver.
    static void Reset();
};

}  // namespace engine::adsdk
