#include "ads/AdInitializer.h"

#include <string>

#include "ads/AdInitializerParts.h"
#include "menus/StorePage.h"
#include "platform/adsdk/AdMobBanner.h"
#include "platform/adsdk/AppLovin.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"

namespace zunk {

using adinitializer::Q;
using engine::Log;
using engine::adsdk::AppLovin;

// ---- banners ----

void AdInitializer::ShowBannerView() {
    AppLovin::ShowAd();
}

void AdInitializer::HideBannerView() {
    // Before network start there is no AdMob banner, which counts as a failed call.
    bool hidden = false;
    try {
        AppLovin::HideAd();
        if (bannerView) {
            bannerView->Hide();
            hidden = true;
        }
    } catch (...) {
    }
    if (!hidden) Log::Warning("Exception Hiding Banner");
}

void AdInitializer::CreateAdmobBanner() {
    Log::Info("Requesting Banner");
    bannerView = std::make_shared<engine::adsdk::AdMobBanner>(adUnitId, engine::adsdk::AdSize::SmartBanner,
                                                              engine::adsdk::AdPosition::Top);
    bannerView->LoadAd(engine::adsdk::AdRequest{});
    bannerView->OnAdFailedToLoad.AddListener([](std::string) { OnBannerFailedToLoad(); });
}

void AdInitializer::OnBannerFailedToLoad() {
    Log::Info("Admob Banner did Failed To Load.... Trying To Show Apploving Banner Ads");
    AppLovin::ShowAd();
    if (bannerView) bannerView->Hide();
}

void AdInitializer::onAppLovinEventReceived(std::string eventText) {
    Log::Info("******Applovin Log Event******");
    if (eventText == "LOADBANNERFAILED") ApplovinBannerFailed();
    Log::Info(eventText);
}

void AdInitializer::ApplovinBannerFailed() {
    Log::Info("Applovin Banner Failed Trying To Show Admob Banner");
    bool shown = false;
    try {
        if (bannerView) {
            bannerView->Show();
            shown = true;
        }
    } catch (...) {
    }
    if (!shown) Log::Warning("Exception Hiding Banner");
}

void AdInitializer::StartGamePlay() {
    HideBannerView();
}

// ---- outside links ----

void AdInitializer::RateUsButtonPress() {
    StorePage::OpenForThisApp();
}

void AdInitializer::PrivacyPolicyButtonPress() {
    Log::Info("Opening URL " + Q(PrivacyDialogueURL));
    engine::Application::OpenURL(PrivacyDialogueURL);
}

// Brand links are handed on even when empty (the platform refuses and logs them).
void AdInitializer::MoreAppsButtonPress() {
    engine::Application::OpenURL(SelectedBrand ? SelectedBrand->MoreAppURL_Android : std::string());
}
void AdInitializer::FBButtonClick() {
    engine::Application::OpenURL(SelectedBrand ? SelectedBrand->FB_URL : std::string());
}
void AdInitializer::TwitterButtonClick() {
    engine::Application::OpenURL(SelectedBrand ? SelectedBrand->Twitter_URL : std::string());
}
void AdInitializer::GPlusButtonClick() {
    engine::Application::OpenURL(SelectedBrand ? SelectedBrand->GPlus_URL : std::string());
}

void AdInitializer::StoreSceneEntred() {
    LogFlurryEvent("Store Scene");
}

}  // namespace zunk
