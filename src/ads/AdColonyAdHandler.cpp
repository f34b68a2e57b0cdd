/*
 * Drives AdColony through its events: a request returns nothing here, and the loaded ad or banner
 * view arrives later in a callback that stores it in a static handle. Start subscribes and then
 * configures; a completed configuration asks for the first interstitial, and each close asks for
 * the next. The handles and the listener group belong to the class, so component instances and
 * static callers share one interstitial and one banner, and ResetClassState drops them all
 * together.
 */
#include "ads/AdColonyAdHandler.h"

#include <vector>

#include "ads/LogText.h"
#include "frame/Constants.h"
#include "platform/services/Log.h"
#include "platform/ui/ListenerGroup.h"

namespace zunk {

namespace adc = engine::adsdk;

// Null until a request is answered. After a showing it still holds the used ad until the next one
// arrives, so a non-null handle alone does not mean ready; HasPreloadedInter decides that.
std::shared_ptr<adc::AdColonyInterstitial> AdColonyAdHandler::Ad;
std::shared_ptr<adc::AdColonyAdView> AdColonyAdHandler::adView;

namespace {

// Holds every subscription made below, so one Clear removes them all.
engine::ListenerGroup listeners;

// Sample data sent with the configuration; the values mean nothing to the game.
adc::AdColonyAppOptions SampleAppOptions() {
    adc::AdColonyAppOptions options;
    options.userId = "zunk_driver";
    options.adOrientation = adc::AdOrientationType::AdColonyOrientationAll;
    options.customOptions["build"] = "zunkdrive";
    // A reference, so the fields set through it land in the options that are returned.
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

// Subscribing comes first: a configuration that completed before the listeners were in place would
// go unheard, and the first interstitial would not be requested.
void AdColonyAdHandler::Start() {
    InitializeAdColony();
    ConfigureAds();
}

void AdColonyAdHandler::InitializeAdColony() {
    // Subscribing anew (rather than skipping when subscribed) also recovers from an SDK reset
    // that dropped our listeners.
    listeners.Clear();
    listeners.Add(adc::AdColony::OnConfigurationCompleted, [](std::vector<adc::AdColonyZone> zones) {
        engine::Log::Info("AdColony.Ads.OnConfigurationCompleted called");
        // With no zones nothing is requested, so Ad stays as it was until a later PlayAd or
        // request.
        if (zones.empty()) {
            engine::Log::Info("No Zone Added");
        } else {
            RequestAdInter();
        }
    });
    // The newest ad replaces the held one whatever its zone, so interstitial and currency requests
    // share this single slot.
    listeners.Add(adc::AdColony::OnRequestInterstitial, [](std::shared_ptr<adc::AdColonyInterstitial> ad) {
        engine::Log::Info("AdColony.Ads.OnRequestInterstitial called");
        Ad = std::move(ad);
    });
    // A failure is only logged, with no retry; the next PlayAd without a ready ad asks again.
    listeners.Add(adc::AdColony::OnRequestInterstitialFailedWithZone, [](std::string zone) {
        engine::Log::Info("AdColony.Ads.OnRequestInterstitialFailedWithZone called, zone: " +
                          engine::QuoteForLog(zone));
    });
    listeners.Add(adc::AdColony::OnOpened, [](std::shared_ptr<adc::AdColonyInterstitial>) {
        engine::Log::Info("AdColony.Ads.OnOpened called");
    });
    listeners.Add(adc::AdColony::OnClosed, [](std::shared_ptr<adc::AdColonyInterstitial> ad) {
        // The null test comes before Expired(), so a close event without an ad logs false instead
        // of dereferencing null.
        engine::Log::Info("AdColony.Ads.OnClosed called, expired: " + BoolText(ad && ad->Expired()));
        RequestAdInter();
    });
    // Dropping the handle makes HasPreloadedInter false. No replacement is requested here; the
    // next PlayAd does that.
    listeners.Add(adc::AdColony::OnExpiring, [](std::shared_ptr<adc::AdColonyInterstitial>) {
        engine::Log::Info("AdColony.Ads.OnExpiring called");
        Ad.reset();
    });
    listeners.Add(adc::AdColony::OnIAPOpportunity, [](std::shared_ptr<adc::AdColonyInterstitial>,
                                                      std::string productId, int engagement) {
        engine::Log::Info("AdColony.Ads.OnIAPOpportunity called, product: " + engine::QuoteForLog(productId) +
                          ", engagement: " + std::to_string(engagement));
    });
    // The reward is only logged; nothing is credited to the player here.
    listeners.Add(
        adc::AdColony::OnRewardGranted, [](std::string zone, bool success, std::string name, int amount) {
            engine::Log::Info("AdColony.Ads.OnRewardGranted called, zone: " + engine::QuoteForLog(zone) +
                              ", success: " + BoolText(success) + ", reward: " + std::to_string(amount) +
                              " " + engine::QuoteForLog(name));
        });
    listeners.Add(adc::AdColony::OnCustomMessageReceived, [](std::string type, std::string message) {
        engine::Log::Info("AdColony.Ads.OnCustomMessageReceived called, type: " + engine::QuoteForLog(type) +
                          ", message: " + engine::QuoteForLog(message));
    });
    // From this point HasBanner is true and ShowBanner uses the stored view instead of requesting
    // one.
    listeners.Add(adc::AdColony::OnAdViewLoaded,
                  [](std::shared_ptr<adc::AdColonyAdView> view) { adView = std::move(view); });
    listeners.Add(adc::AdColony::OnAdViewFailedToLoad, [](std::shared_ptr<adc::AdColonyAdView>) {
        engine::Log::Info("Banner ad failed to load");
    });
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

// The answer comes through the same interstitial events, so PlayAd would show this ad as it shows
// any other.
void AdColonyAdHandler::RequestAdCurrency() {
    engine::Log::Info("**** Request Ad ****");
    adc::AdColony::RequestInterstitialAd(Constants::CurrencyZoneID, {true, true});
}

bool AdColonyAdHandler::HasPreloadedInter() {
    // A shown interstitial cannot be shown again: until a new one loads there is nothing ready,
    // and the failure order has to move on.
    return Ad != nullptr && !Ad->Shown() && !Ad->Expired();
}

// When nothing is ready this call shows no ad, even after the requested one loads; it takes
// another PlayAd to show it.
void AdColonyAdHandler::PlayAd() {
    if (!HasPreloadedInter()) {
        RequestAdInter();
        return;
    }
    engine::Log::Info("AdColony APP ID" + engine::QuoteForLog(Constants::AppID));
    // HasPreloadedInter has already ruled out a null Ad, which this dereference relies on.
    engine::Log::Info("AdColony Zone ID " + engine::QuoteForLog(Ad->zoneId()));
    adc::AdColony::ShowAd(Ad);
}

// Before configuration this returns silently, without queuing the request for later.
void AdColonyAdHandler::RequestAdBanner() {
    if (!adc::AdColony::IsConfigured()) return;
    adc::AdColony::RequestAdView(Constants::BannerZoneID, adc::AdSize::Banner, adc::AdPosition::Bottom);
}

// The first call usually finds no view and only requests one; calls after the load event show the
// stored view.
void AdColonyAdHandler::ShowBanner() {
    if (adView) {
        adView->ShowAdView();
    } else {
        RequestAdBanner();
    }
}

// The view is hidden but kept, so HasBanner stays true and a later ShowBanner needs no new
// request.
void AdColonyAdHandler::HideBanner() {
    if (adView) adView->HideAdView();
}

// Tells whether a view is loaded, not whether it is on screen.
bool AdColonyAdHandler::HasBanner() {
    return adView != nullptr;
}

// This and the following instance methods pass straight to their static twins and use no instance
// state.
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
// Also logs the answer, since a button press has no use for a return value.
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

// Listeners go first, so no event handled during the reset can refill the handles released after
// it.
void AdColonyAdHandler::ResetClassState() {
    listeners.Clear();
    Ad.reset();
    adView.reset();
}

ENGINE_REFLECT(AdColonyAdHandler) {
    // Both handles are exposed through the FieldCodec specialisations in the header: writing
    // "null" drops the handle, and other text is refused.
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
    // Registers the class reset, needed because static members outlive the component instances.
    ENGINE_RESET(&AdColonyAdHandler::ResetClassState);
}

}  // namespace zunk
