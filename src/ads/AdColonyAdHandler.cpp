#include "ads/AdColonyAdHandler.h"

#include <vector>

#include "ads/LogText.h"
#include "frame/Constants.h"
#include "platform/services/Log.h"

namespace zunk {

namespace adc = engine::adsdk;

std::shared_ptr<adc::AdColonyInterstitial> AdColonyAdHandler::Ad;
std::shared_ptr<adc::AdColonyAdView> AdColonyAdHandler::adView;

namespace {

// The listener ids of our one subscription; empty while not subscribed.
struct Subscription {
    int configurationCompleted = 0;
    int requestInterstitial = 0;
    int requestFailed = 0;
    int opened = 0;
    int closed = 0;
    int expiring = 0;
    int iapOpportunity = 0;
    int rewardGranted = 0;
    int customMessage = 0;
    int adViewLoaded = 0;
    int adViewFailed = 0;
    bool active = false;
};
Subscription subscription;

void Unsubscribe() {
    if (!subscription.active) return;
    adc::AdColony::OnConfigurationCompleted.RemoveListener(subscription.configurationCompleted);
    adc::AdColony::OnRequestInterstitial.RemoveListener(subscription.requestInterstitial);
    adc::AdColony::OnRequestInterstitialFailedWithZone.RemoveListener(subscription.requestFailed);
    adc::AdColony::OnOpened.RemoveListener(subscription.opened);
    adc::AdColony::OnClosed.RemoveListener(subscription.closed);
    adc::AdColony::OnExpiring.RemoveListener(subscription.expiring);
    adc::AdColony::OnIAPOpportunity.RemoveListener(subscription.iapOpportunity);
    adc::AdColony::OnRewardGranted.RemoveListener(subscription.rewardGranted);
    adc::AdColony::OnCustomMessageReceived.RemoveListener(subscription.customMessage);
    adc::AdColony::OnAdViewLoaded.RemoveListener(subscription.adViewLoaded);
    adc::AdColony::OnAdViewFailedToLoad.RemoveListener(subscription.adViewFailed);
    subscription = Subscription{};
}

// Sample data sent with the configuration; the values mean nothing to the game.
adc::AdColonyAppOptions SampleAppOptions() {
    adc::AdColonyAppOptions options;
    options.userId = "zunk_driver";
    options.adOrientation = adc::AdOrientationType::AdColonyOrientationAll;
    options.customOptions["build"] = "zunkdrive";
    adc::AdColonyUserMetadata& meta = options.userMetadata;
    meta.age = 25;
    meta.gender = "male";
    meta.interests = {"cars", "racing"};
    meta.latitude = 52.52;
    meta.longitude = 13.405;
    meta.zipCode = "10115";
    meta.householdIncome = 40000;
    meta.maritalStatus = "single";
    meta.educationLevel = "bachelors";
    meta.customOptions["favourite_vehicle"] = "pickup";
    return options;
}

}  // namespace

void AdColonyAdHandler::Start() {
    InitializeAdColony();
    ConfigureAds();
}

void AdColonyAdHandler::InitializeAdColony() {
    // Subscribing anew (rather than skipping when subscribed) also recovers from an SDK reset
    // that dropped our listeners.
    Unsubscribe();
    subscription.active = true;
    subscription.configurationCompleted =
        adc::AdColony::OnConfigurationCompleted.AddListener([](std::vector<adc::AdColonyZone> zones) {
            engine::Log::Info("AdColony.Ads.OnConfigurationCompleted called");
            if (zones.empty()) {
                engine::Log::Info("No Zone Added");
            } else {
                RequestAdInter();
            }
        });
    subscription.requestInterstitial =
        adc::AdColony::OnRequestInterstitial.AddListener([](std::shared_ptr<adc::AdColonyInterstitial> ad) {
            engine::Log::Info("AdColony.Ads.OnRequestInterstitial called");
            Ad = std::move(ad);
        });
    subscription.requestFailed =
        adc::AdColony::OnRequestInterstitialFailedWithZone.AddListener([](std::string zone) {
            engine::Log::Info("AdColony.Ads.OnRequestInterstitialFailedWithZone called, zone: " +
                              engine::QuoteForLog(zone));
        });
    subscription.opened = adc::AdColony::OnOpened.AddListener([](std::shared_ptr<adc::AdColonyInterstitial>) {
        engine::Log::Info("AdColony.Ads.OnOpened called");
    });
    subscription.closed =
        adc::AdColony::OnClosed.AddListener([](std::shared_ptr<adc::AdColonyInterstitial> ad) {
            engine::Log::Info("AdColony.Ads.OnClosed called, expired: " + BoolText(ad && ad->Expired()));
            RequestAdInter();
        });
    subscription.expiring =
        adc::AdColony::OnExpiring.AddListener([](std::shared_ptr<adc::AdColonyInterstitial>) {
            engine::Log::Info("AdColony.Ads.OnExpiring called");
            Ad.reset();
        });
    subscription.iapOpportunity = adc::AdColony::OnIAPOpportunity.AddListener(
        [](std::shared_ptr<adc::AdColonyInterstitial>, std::string productId, int engagement) {
            engine::Log::Info("AdColony.Ads.OnIAPOpportunity called, product: " +
                              engine::QuoteForLog(productId) + ", engagement: " + std::to_string(engagement));
        });
    subscription.rewardGranted = adc::AdColony::OnRewardGranted.AddListener(
        [](std::string zone, bool success, std::string name, int amount) {
            engine::Log::Info("AdColony.Ads.OnRewardGranted called, zone: " + engine::QuoteForLog(zone) +
                              ", success: " + BoolText(success) + ", reward: " + std::to_string(amount) +
                              " " + engine::QuoteForLog(name));
        });
    subscription.customMessage =
        adc::AdColony::OnCustomMessageReceived.AddListener([](std::string type, std::string message) {
            engine::Log::Info("AdColony.Ads.OnCustomMessageReceived called, type: " +
                              engine::QuoteForLog(type) + ", message: " + engine::QuoteForLog(message));
        });
    subscription.adViewLoaded = adc::AdColony::OnAdViewLoaded.AddListener(
        [](std::shared_ptr<adc::AdColonyAdView> view) { adView = std::move(view); });
    subscription.adViewFailed = adc::AdColony::OnAdViewFailedToLoad.AddListener(
        [](std::shared_ptr<adc::AdColonyAdView>) { engine::Log::Info("Banner ad failed to load"); });
}

void AdColonyAdHandler::ConfigureAds() {
    engine::Log::Info("**** Configure ADC SDK ****");
    adc::AdColony::Configure(Constants::AppID, SampleAppOptions(),
                             {Constants::InterstitialZoneID, Constants::CurrencyZoneID});
}

void AdColonyAdHandler::RequestAdInter() {
    engine::Log::Info("**** Request Ad  Interstetial Zone****");
    adc::AdColony::RequestInterstitialAd(Constants::InterstitialZoneID, {true, true});
}

void AdColonyAdHandler::RequestAdCurrency() {
    engine::Log::Info("**** Request Ad ****");
    adc::AdColony::RequestInterstitialAd(Constants::CurrencyZoneID, {true, true});
}

bool AdColonyAdHandler::HasPreloadedInter() {
    // A shown interstitial cannot be shown again: until a new one loads there is nothing ready,
    // and the failure order has to move on.
    return Ad != nullptr && !Ad->Shown() && !Ad->Expired();
}

void AdColonyAdHandler::PlayAd() {
    if (!HasPreloadedInter()) {
        RequestAdInter();
        return;
    }
    engine::Log::Info("AdColony APP ID" + engine::QuoteForLog(Constants::AppID));
    engine::Log::Info("AdColony Zone ID " + engine::QuoteForLog(Ad->zoneId()));
    adc::AdColony::ShowAd(Ad);
}

void AdColonyAdHandler::RequestAdBanner() {
    if (!adc::AdColony::IsConfigured()) return;
    adc::AdColony::RequestAdView(Constants::BannerZoneID, adc::AdSize::Banner, adc::AdPosition::Bottom);
}

void AdColonyAdHandler::ShowBanner() {
    if (adView) {
        adView->ShowAdView();
    } else {
        RequestAdBanner();
    }
}

void AdColonyAdHandler::HideBanner() {
    if (adView) adView->HideAdView();
}

bool AdColonyAdHandler::HasBanner() {
    return adView != nullptr;
}

void AdColonyAdHandler::InitializeAdColonyNonStatic() {
    InitializeAdColony();
}
void AdColonyAdHandler::ConfigureAdsNonStatic() {
    ConfigureAds();
}
void AdColonyAdHandler::RequestAdInterNonStatic() {
    RequestAdInter();
}
void AdColonyAdHandler::RequestAdCurrencyNonStatic() {
    RequestAdCurrency();
}
bool AdColonyAdHandler::HasPreloadedInterNonStatic() {
    const bool has = HasPreloadedInter();
    engine::Log::Info("Has Preloaded Inter" + BoolText(has));
    return has;
}
void AdColonyAdHandler::PlayAdNonStatic() {
    PlayAd();
}
void AdColonyAdHandler::RequestAdBannerNonStatic() {
    RequestAdBanner();
}
void AdColonyAdHandler::ShowBannerNonStatic() {
    ShowBanner();
}
void AdColonyAdHandler::HideBannerNonStatic() {
    HideBanner();
}
bool AdColonyAdHandler::HasBannerNonStatic() {
    const bool has = HasBanner();
    engine::Log::Info("Has Banner " + BoolText(has));
    return has;
}

void AdColonyAdHandler::ResetClassState() {
    Unsubscribe();
    Ad.reset();
    adView.reset();
}

ENGINE_REFLECT(AdColonyAdHandler) {
    ENGINE_FIELD(Ad);
    ENGINE_FIELD(adView);
    ENGINE_METHOD(InitializeAdColony);
    ENGINE_METHOD(ConfigureAds);
    ENGINE_METHOD(RequestAdInter);
    ENGINE_METHOD(RequestAdCurrency);
    ENGINE_METHOD(HasPreloadedInter);
    ENGINE_METHOD(PlayAd);
    ENGINE_METHOD(RequestAdBanner);
    ENGINE_METHOD(ShowBanner);
    ENGINE_METHOD(HideBanner);
    ENGINE_METHOD(HasBanner);
    ENGINE_METHOD(InitializeAdColonyNonStatic);
    ENGINE_METHOD(ConfigureAdsNonStatic);
    ENGINE_METHOD(RequestAdInterNonStatic);
    ENGINE_METHOD(RequestAdCurrencyNonStatic);
    ENGINE_METHOD(HasPreloadedInterNonStatic);
    ENGINE_METHOD(PlayAdNonStatic);
    ENGINE_METHOD(RequestAdBannerNonStatic);
    ENGINE_METHOD(ShowBannerNonStatic);
    ENGINE_METHOD(HideBannerNonStatic);
    ENGINE_METHOD(HasBannerNonStatic);
    ENGINE_RESET(&AdColonyAdHandler::ResetClassState);
}

}  // namespace zunk
