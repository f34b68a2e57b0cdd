/*
 * Puts banners on and off the screen and opens the outside links. The two banner networks stand in
 * for each other: a failed AdMob load turns to AppLovin, and AppLovin's failure message brings up
 * the AdMob banner. ShowBannerView asks AppLovin alone, while hiding addresses both networks. A
 * brand link opened before a brand is selected becomes an empty address.
 */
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

namespace {

// Runs `call`, then `onBanner` on the AdMob banner. Before network start there is no AdMob
// banner, which counts as a failed call, as does one that throws; either is logged.
template <class Call>
void OnAdMobBanner(Call&& call, void (engine::adsdk::AdMobBanner::*onBanner)()) {
    // Turns true only after the banner call has returned. A throw from `call` therefore skips the
    // AdMob banner too and ends in the same warning as a missing banner.
    bool done = false;
    try {
        call();
        if (AdInitializer::bannerView) {
            (*AdInitializer::bannerView.*onBanner)();
            done = true;
        }
    } catch (...) {
    }
    if (!done) Log::Warning("Exception Hiding Banner");
}

}  // namespace

void AdInitializer::ShowBannerView() {
    AppLovin::ShowAd();
}

void AdInitializer::HideBannerView() {
    OnAdMobBanner([] { AppLovin::HideAd(); }, &engine::adsdk::AdMobBanner::Hide);
}

void AdInitializer::CreateAdmobBanner() {
    Log::Info("Requesting Banner");
    bannerView = std::make_shared<engine::adsdk::AdMobBanner>(adUnitId, engine::adsdk::AdSize::SmartBanner,
                                                              engine::adsdk::AdPosition::Top);
    bannerView->LoadAd(engine::adsdk::AdRequest{});
    // The listener captures nothing and calls a class-wide operation, so it does not need this
    // controller to stay alive.
    bannerView->OnAdFailedToLoad.AddListener([](std::string) { OnBannerFailedToLoad(); });
}

void AdInitializer::OnBannerFailedToLoad() {
    Log::Info("Admob Banner did Failed To Load.... Trying To Show Apploving Banner Ads");
    AppLovin::ShowAd();
    // The handle can be gone by now if the class state was reset after the load began.
    if (bannerView) bannerView->Hide();
}

void AdInitializer::onAppLovinEventReceived(std::string eventText) {
    Log::Info("******Applovin Log Event******");
    // Only this exact text starts the fallback; other events are just logged.
    if (eventText == "LOADBANNERFAILED") ApplovinBannerFailed();
    Log::Info(eventText);
}

void AdInitializer::ApplovinBannerFailed() {
    Log::Info("Applovin Banner Failed Trying To Show Admob Banner");
    // The empty call leaves only the AdMob half, so AppLovin is not asked again after its own
    // failure.
    OnAdMobBanner([] {}, &engine::adsdk::AdMobBanner::Show);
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
