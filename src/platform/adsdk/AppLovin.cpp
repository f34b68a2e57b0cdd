/*
 * Simulates an SDK with one full-screen ad and one banner, driven from a single state record.
 * Public calls change that record and start timers or overlays on AdSdkSystem; the callbacks
 * update the record first and then send an event text to the registered object. Events raised
 * straight from a public call are posted instead, so the game is not called back in the middle of
 * its own call. Loading and showing need a non-empty key and then InitializeSdk; setting the
 * position or the receiver does not.
 */
#include "platform/adsdk/AppLovin.h"

#include <cmath>
#include <memory>

#include "platform/adsdk/AdSandbox.h"
#include "platform/adsdk/AdSdkSystem.h"
#include "platform/core/GameObject.h"
#include "platform/services/Ascii.h"
#include "platform/services/Log.h"

namespace engine::adsdk {

ENGINE_REFLECT(AppLovin) {
    ENGINE_METHOD(IsInitialized);
    ENGINE_METHOD(HasPreloadedInterstitial);
    ENGINE_METHOD(IsBannerVisible);
    ENGINE_RESET(&AppLovin::Reset);
}

namespace {

constexpr const char* kNetwork = "applovin";

struct AppLovinState {
    std::string sdkKey;
    bool initialized = false;
    std::string listener;

    bool interLoading = false;
    bool interLoaded = false;
    // AdSandbox's empty count at the moment the interstitial loaded. A different count later means
    // the server has stopped filling since, and the cached ad no longer counts.
    unsigned long interEmptyCount = 0;
    bool interShowing = false;

    AdPosition bannerPosition = AdPosition::Top;
    bool bannerShown = false;
    bool bannerLoading = false;
    bool bannerLoaded = false;
    std::unique_ptr<BannerSlot> banner;
};

AppLovinState& State() {
    static AppLovinState state;
    return state;
}

// Builds the slot on first use with the position stored so far, so SetAdPosition works before the
// first ShowAd. The state record owns the slot, so Reset destroys it.
BannerSlot& Banner() {
    AppLovinState& s = State();
    if (!s.banner)
        s.banner = std::make_unique<BannerSlot>(kNetwork, "AppLovinBanner", "AppLovin Banner", AdSize::Banner,
                                                s.bannerPosition);
    return *s.banner;
}

// Sends the event text to the registered receiver; called inside a frame.
void Deliver(const std::string& event) {
    // The name is read at delivery, so a receiver registered after a load began still gets its
    // result. With no name the event is dropped silently.
    const std::string& name = State().listener;
    if (name.empty()) return;
    GameObject* receiver = GameObject::Find(name);
    if (!receiver) {
        Log::Warning("AppLovin: no active object \"" + QuoteForLog(name) + "\" to receive " +
                     QuoteForLog(event));
        return;
    }
    receiver->SendMessage(AppLovin::kReceiverMethod, event);
}

void PostEvent(std::string event) {
    AdSdkSystem::Get().Post(SdkOwner::AppLovin, [event = std::move(event)] { Deliver(event); });
}

enum class Axis { Horizontal, Vertical };

// The SDK's constants; anything else is the centre.
int Place(float value, Axis axis) {
    // The centre constant is valid on both axes. The others belong to one axis, so AD_POSITION_TOP
    // given as x is logged and centred.
    if (value == AppLovin::AD_POSITION_CENTER) return 0;
    if (axis == Axis::Horizontal) {
        if (value == AppLovin::AD_POSITION_LEFT) return -1;
        if (value == AppLovin::AD_POSITION_RIGHT) return 1;
    } else {
        if (value == AppLovin::AD_POSITION_TOP) return 1;
        if (value == AppLovin::AD_POSITION_BOTTOM) return -1;
    }
    Log::Error("AppLovin: " + std::string(axis == Axis::Horizontal ? "x" : "y") + " position " +
               std::to_string(value) + " is not one of the position constants; the banner is centred");
    return 0;
}

// Reduces the two constants to signs and combines them: x = -20000 and y = -50000 give h = -1 and
// v = -1, hence BottomLeft.
AdPosition PositionOf(float x, float y) {
    int h = Place(x, Axis::Horizontal);
    int v = Place(y, Axis::Vertical);
    // AdPosition has a single value at mid-height, so a centred y discards the horizontal choice:
    // left with centre gives Center.
    if (v == 0) return AdPosition::Center;
    if (v > 0) return h < 0 ? AdPosition::TopLeft : h > 0 ? AdPosition::TopRight : AdPosition::Top;
    return h < 0 ? AdPosition::BottomLeft : h > 0 ? AdPosition::BottomRight : AdPosition::Bottom;
}

// Recomputes visibility from all three flags, so callers set their flag and then call this. A
// HideAd during a load therefore keeps the banner hidden when the load completes.
void SyncBanner() {
    AppLovinState& s = State();
    Banner().SetVisible(s.initialized && s.bannerShown && s.bannerLoaded);
}

}  // namespace

void AppLovin::SetSdkKey(std::string sdkKey) {
    State().sdkKey = std::move(sdkKey);
}

void AppLovin::InitializeSdk() {
    AppLovinState& s = State();
    if (s.sdkKey.empty()) {
        Log::Error("AppLovin: InitializeSdk without an SDK key; AppLovin stays off");
        return;
    }
    if (!s.initialized) Log::Info("AppLovin: initialised with SDK key " + QuoteForLog(s.sdkKey));
    s.initialized = true;
}

bool AppLovin::IsInitialized() {
    return State().initialized;
}

void AppLovin::PreloadInterstitial() {
    AppLovinState& s = State();
    if (!s.initialized) {
        Log::Warning("AppLovin: PreloadInterstitial before InitializeSdk");
        PostEvent("LOADINTERFAILED");
        return;
    }
    // A repeat call during a load, or with a usable ad cached, sends no event of its own.
    if (s.interLoading || HasPreloadedInterstitial()) return;
    s.interLoading = true;
    s.interLoaded = false;
    AdSdkSystem::Get().After(SdkOwner::AppLovin, AdSandbox::LoadDelay(kNetwork), [] {
        AppLovinState& st = State();
        st.interLoading = false;
        if (AdSandbox::Fills(kNetwork)) {
            st.interLoaded = true;
            st.interEmptyCount = AdSandbox::EmptyCount(kNetwork);
            Deliver("LOADEDINTER");
        } else {
            Deliver("LOADINTERFAILED");
        }
    });
}

// An ad loaded at empty count 2 stops being available once the count is 3. One loaded while
// another is on screen is kept, but reported only after that overlay ends.
bool AppLovin::HasPreloadedInterstitial() {
    const AppLovinState& s = State();
    return s.initialized && s.interLoaded && !s.interShowing &&
           s.interEmptyCount == AdSandbox::EmptyCount(kNetwork);
}

void AppLovin::ShowInterstitial() {
    AppLovinState& s = State();
    if (!s.initialized) {
        Log::Warning("AppLovin: ShowInterstitial before InitializeSdk; nothing is shown");
        PostEvent("LOADINTERFAILED");
        return;
    }
    if (!HasPreloadedInterstitial()) {
        Log::Warning("AppLovin: ShowInterstitial with no interstitial preloaded; nothing is shown");
        PostEvent("LOADINTERFAILED");
        return;
    }
    // The ad is spent as the show starts, so the next show needs another PreloadInterstitial.
    s.interLoaded = false;
    s.interShowing = true;
    PostEvent("DISPLAYEDINTER");
    AdSdkSystem::OverlaySpec spec;
    spec.network = kNetwork;
    spec.objectName = "AppLovinInterstitialAd";
    spec.caption = "AppLovin Interstitial";
    spec.seconds = AdSandbox::ShowSeconds(kNetwork);
    AdSdkSystem::Get().OpenOverlay(SdkOwner::AppLovin, spec, [](AdSdkSystem::OverlayEnd, double) {
        // Cleared before the event goes out, so a receiver that reacts by showing the next
        // preloaded ad is not refused.
        State().interShowing = false;
        Deliver("HIDDENINTER");
    });
}

void AppLovin::SetAdPosition(float x, float y) {
    AppLovinState& s = State();
    s.bannerPosition = PositionOf(x, y);
    Banner().SetPosition(s.bannerPosition);
}

void AppLovin::ShowAd() {
    AppLovinState& s = State();
    if (!s.initialized) {
        Log::Warning("AppLovin: ShowAd before InitializeSdk; no banner is shown");
        return;
    }
    s.bannerShown = true;
    // Repeated calls during a load share the one timer. A failed load leaves both flags false,
    // which lets the next ShowAd try again.
    if (!s.bannerLoaded && !s.bannerLoading) {
        s.bannerLoading = true;
        AdSdkSystem::Get().After(SdkOwner::AppLovin, AdSandbox::LoadDelay(kNetwork), [] {
            AppLovinState& st = State();
            st.bannerLoading = false;
            if (AdSandbox::Fills(kNetwork)) {
                st.bannerLoaded = true;
                SyncBanner();
                Deliver("LOADEDBANNER");
            } else {
                Deliver("LOADBANNERFAILED");
            }
        });
    }
    // Shows an already loaded banner at once; during a load it stays hidden until the callback
    // syncs again.
    SyncBanner();
}

void AppLovin::ShowAd(float x, float y) {
    SetAdPosition(x, y);
    ShowAd();
}

void AppLovin::HideAd() {
    State().bannerShown = false;
    SyncBanner();
}

bool AppLovin::IsBannerVisible() {
    const AppLovinState& s = State();
    // Tests the pointer instead of calling Banner(), so a mere query does not create the slot.
    return s.banner && s.banner->visible();
}

void AppLovin::SetUnityAdListener(std::string gameObjectName) {
    State().listener = std::move(gameObjectName);
}

const std::string& AppLovin::listenerName() {
    return State().listener;
}

// Clear ends an open overlay without running its callback, so interShowing is cleared by replacing
// the state, and no HIDDENINTER is sent.
void AppLovin::Reset() {
    State() = AppLovinState{};
    AdSdkSystem::Get().Clear(SdkOwner::AppLovin);
}

}  // namespace engine::adsdk
