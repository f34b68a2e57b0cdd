/*
 * Runs the ad start-up as a chain. Start applies the display settings and launches the online
 * settings read, AdFileDidLoaded moves on to the brand read, and InitializeAndLoadAllAds copies
 * the ids out of ZUNKSettings before it starts the networks. The static steps look up intance on
 * each call, so the remaining work lands on the controller whose Start ran last. readsOwner and
 * initialized stop a second controller from starting the chain again.
 */
#include "ads/AdInitializer.h"

#include <cmath>
#include <exception>
#include <string>

#include "ads/AdColonyAdHandler.h"
#include "ads/AdInitializerParts.h"
#include "ads/LogText.h"
#include "ads/ServerDialogues.h"
#include "ads/VungleAdHandler.h"
#include "frame/Constants.h"
#include "frame/ZUNKGameplaySettings.h"
#include "frame/ZUNKSettings.h"
#include "platform/adsdk/AdMobBanner.h"
#include "platform/adsdk/AdMobInterstitial.h"
#include "platform/adsdk/AppLovin.h"
#include "platform/adsdk/MobileAds.h"
#include "platform/adsdk/UnityAds.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"
#include "platform/services/QualitySettings.h"

namespace zunk {

using adinitializer::Handler;
using adinitializer::Q;
using engine::Log;
using engine::adsdk::AppLovin;
using engine::adsdk::UnityAds;

namespace {

// The controller the server reads run on. A later controller starts the reads again only when
// this one is gone before the networks were initialised, so each read runs once per run.
engine::Ref<AdInitializer> readsOwner;

// Network start goes on when one SDK call fails.
template <class F>
void Guarded(const char* step, F&& run) {
    // Nothing thrown by run gets past this point, so the steps after a failed one still execute.
    // The second handler covers types not derived from std::exception.
    try {
        run();
    } catch (const std::exception& e) {
        Log::Error(std::string("Ad network start: ") + step + " failed: " + e.what());
    } catch (...) {
        Log::Error(std::string("Ad network start: ") + step + " failed");
    }
}

}  // namespace

// Forgets the owner of the reads, so the next Start is not turned away by the readsOwner check.
void adinitializer::ResetStartUp() {
    readsOwner.reset();
}

// ---- start-up chain ----

void AdInitializer::Start() {
    // Set before the early returns, so the static steps reach the newest controller even when it
    // starts no read itself. If A is reading and B starts, B returns below, yet AdFileDidLoaded
    // continues on B.
    intance = this;
    if (initialized) return;
    if (readsOwner) {
        Log::Info("The ad start-up is already running; this controller takes over");
        return;
    }
    try {
        SelectedBrand = &ZUNKSettings::getBrand();
        InitializeSettings();
        AdvertisementHandler* handler = AdvertisementHandler::GetInstance();
        if (!handler) {
            Log::Error("Error Initializing Ads");
            return;
        }
        Log::Info("Tryng Onlien File Read");
        // Claimed only after the handler was found: the null return above leaves readsOwner empty,
        // so a later Start can try again.
        readsOwner = this;
        StartCoroutine(handler->LoadAdvertisementSettingsOnline());
        Log::Info("Ads Are Initialized " + BoolText(initialized));
    } catch (const std::exception& e) {
        Log::Error("Error Initializing Ads");
        Log::Error(e.what());
    }
}

void AdInitializer::InitializeSettings() {
    engine::QualitySettings::SetVSyncCount(ZUNKGameplaySettings::getvSyncType());
    engine::Application::SetTargetFrameRate(ZUNKGameplaySettings::getTargetFrameRate());
    engine::PlayerPrefs::SetInt("TotalLevels", ZUNKGameplaySettings::getTotalNoOfLevels());
}

// Continues from the settings read to the brand read. The controller is looked up now, not
// remembered from Start, because another one may have taken over in between.
void AdInitializer::AdFileDidLoaded() {
    AdInitializer* controller = intance.get();
    if (!controller) {
        Log::Error("The ad settings were read, but no ad controller is left to read the brand");
        return;
    }
    controller->InitializeApplicationBrand();
}

void AdInitializer::InitializeApplicationBrand() {
    AdvertisementHandler* handler = Handler();
    if (!handler) {
        Log::Error("No ad settings; the brand is not read");
        return;
    }
    // Ownership moves to the controller that runs this second read, which need not be the one that
    // began the first.
    readsOwner = this;
    StartCoroutine(handler->GetBrandDetailOnline(handler->ApplicationBrandNameSTR));
}

// The ids must be copied first, since LoadAds passes the copied fields to the SDKs.
void AdInitializer::InitializeAndLoadAllAds() {
    Log::Info("Will Initialize ads now");
    InitializeIdsStatic();
    Log::Info("All Ad Ids Are Initialized");
    LoadAdsStatic();
    Log::Info("All Ads Are Loaded");
}

void AdInitializer::InitializeIdsStatic() {
    if (AdInitializer* controller = intance.get()) {
        controller->InitializeIds();
    } else {
        Log::Error("No ad controller to initialise the ad ids on");
    }
}

void AdInitializer::LoadAdsStatic() {
    if (AdInitializer* controller = intance.get()) {
        controller->LoadAds();
    } else {
        Log::Error("No ad controller to start the ad networks on");
    }
}

void AdInitializer::InitializeIds() {
    FLURRY_API_ANDROID = ZUNKSettings::getFLURRY_API_ANDROID();
    FLURRY_API_IOS = ZUNKSettings::getFLURRY_API_IOS();
    const float delay = ZUNKSettings::getAD_SHOW_DELAY();
    // A NaN or infinite delay is dropped and AD_SHOW_DELAY keeps its former value; the other ids
    // are still copied.
    if (std::isfinite(delay)) {
        AD_SHOW_DELAY = delay;
    } else {
        Log::Warning("The ad delay " + engine::FormatFloat(delay) + " is not a number of seconds; it stays " +
                     engine::FormatFloat(AD_SHOW_DELAY));
    }
    Log::Info("Delay in Ads" + engine::FormatFloat(AD_SHOW_DELAY));
    UNITY_ADS = ZUNKSettings::getUNITY_ADS_ANDROID();
    UNITY_PROJECT_ID = ZUNKSettings::getUNITY_PROJECT_ID_ANDROID();
    adUnitId = ZUNKSettings::getAD_UNIT_ID_ANDROID();
    adUnitIdIntestetial = ZUNKSettings::getAD_UNIT_ID_INTERSTETIAL_ANDROID();
    // The AdColony ids go into Constants, not into fields of this controller, and LoadAds logs
    // them from there.
    Constants::AppID = ZUNKSettings::getADCOLONY_APP_ID_ANDROID();
    Constants::InterstitialZoneID = ZUNKSettings::getADCOLONY_APP_ZONE_ID_ANDROID();
    Log::Info("InterstitialZoneID ID " + Q(Constants::InterstitialZoneID));
}

void AdInitializer::LoadAds() {
    Log::Info("Register Flurry Android ID  With " + Q(FLURRY_API_ANDROID));
    Log::Info("Register Unity Android ID  With " + Q(UNITY_ADS));
    Log::Info("Register AdMob Interstetial Android ID  With " + Q(adUnitIdIntestetial));
    Log::Info("Register AdMob Banner Android ID  With " + Q(adUnitId));
    Log::Info("Register Vungle iOS ID  With " + Q(ZUNKSettings::getVUNGLE_APP_ID_IOS()));
    Log::Info("Register AdColony AppID Android ID  With " + Q(Constants::AppID));
    Log::Info("Register AdColony AppZoneID  Android ID  With " + Q(Constants::InterstitialZoneID));

    // Set before the network steps, so a failing SDK does not undo it. A later Start then returns
    // at once and does not initialise the other networks a second time.
    initialized = true;

    // Each network has its own Guarded call: an exception in AppLovin, for example, ends that
    // block but AdColony still starts.
    Guarded("the server dialogues", [] { ServerDialogues::DecideDialogues(); });

    Guarded("AppLovin", [this] {
        // Without a selected brand the key is empty; this avoids dereferencing a null
        // SelectedBrand.
        AppLovin::SetSdkKey(SelectedBrand ? SelectedBrand->AppLovinAppID : std::string());
        AppLovin::InitializeSdk();
        AppLovin::PreloadInterstitial();
        AppLovin::SetAdPosition(AppLovin::AD_POSITION_LEFT, AppLovin::AD_POSITION_TOP);
        AppLovin::SetUnityAdListener(gameObject().name);
    });

    Guarded("AdColony", [] {
        AdColonyAdHandler::InitializeAdColony();
        AdColonyAdHandler::ConfigureAds();
    });
    Guarded("Vungle", [] { VungleAdHandler::Initialize(); });

    // Keeping the screen awake is the windowed backend's business; headless there is no screen.

    Log::Info("Adinitializer Initialized " + BoolText(initialized));
    Log::Info("Initializing Ads");

    Guarded("Unity Ads", [this] {
        UnityAds::Initialize(UNITY_ADS);
        Log::Info("Registring unity analytics with " + Q(UNITY_PROJECT_ID));
    });

    // The order matters inside the block, because Hide needs the bannerView that CreateAdmobBanner
    // has to set up first. A throw skips the rest of the block.
    Guarded("AdMob", [this] {
        engine::adsdk::MobileAds::Initialize();
        CreateInterstitial();
        CreateAdmobBanner();
        bannerView->Hide();
    });

    // Kept apart from the AdMob block, so it is attempted even if that block failed.
    Guarded("the banner", [] { ShowBannerView(); });
}

// ---- AdMob interstitial ----

void AdInitializer::CreateInterstitial() {
    Log::Info("Creating Admob Interstetial");
    interstitial = std::make_shared<engine::adsdk::AdMobInterstitial>(adUnitIdIntestetial);
    // The listeners capture nothing and call static handlers, so they hold no pointer to a
    // controller that may be gone when the event fires. They are attached before the request
    // below, so its result cannot arrive unheard.
    interstitial->OnAdClosed.AddListener([] { OnInterClosed(); });
    interstitial->OnAdLoaded.AddListener([] { OnInterDidLoaded(); });
    interstitial->OnAdFailedToLoad.AddListener([](std::string) { OnInterFailedToLoad(); });
    RequestInterstetial();
}

void AdInitializer::RequestInterstetial() {
    Log::Info("Requesting Admob Interstetial");
    // Before CreateInterstitial has run there is no object to load into, and the request ends with
    // the log line.
    if (interstitial) interstitial->LoadAd(engine::adsdk::AdRequest{});
}

void AdInitializer::OnInterDidLoaded() {
    Log::Info("Inter did Loaded....");
}
void AdInitializer::OnInterFailedToLoad() {
    Log::Info("Inter did Failed To Load....");
}
void AdInitializer::OnInterClosed() {
    Log::Info("Inter did closed....");
    // An AdMob interstitial can be shown once per load, so closing one asks for the next.
    RequestInterstetial();
}

// ---- accessors ----

std::string AdInitializer::GetbundleVersion() {
    return ZUNKSettings::getBUNDLE_VERSION();
}
std::string AdInitializer::GetbundleIdentifier() {
    return ZUNKSettings::getANDROID_PACKAGE();
}
std::string AdInitializer::GetproductName() {
    return ZUNKSettings::getNAME();
}
void AdInitializer::ShowCBMoreApps() {}

}  // namespace zunk
