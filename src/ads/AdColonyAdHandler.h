#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/adsdk/AdColony.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/GameObject.h"

namespace zunk {

// The AdColony adapter. It keeps one loaded interstitial: requested when configuration completes
// and again after each close, dropped when it expires. Showing it does not clear it, but a shown
// interstitial no longer counts as ready; the close event requests the next one. Operations are
// class-wide; the *NonStatic twins are for button bindings.
class AdColonyAdHandler : public engine::Component {
    ENGINE_COMPONENT(AdColonyAdHandler, engine::Component)
public:
    static std::shared_ptr<engine::adsdk::AdColonyInterstitial> Ad;
    static std::shared_ptr<engine::adsdk::AdColonyAdView> adView;

    void Start() override;

    // Subscribes to AdColony's events. Running it again (the component and the controller both
    // do) replaces the subscription, so no event is handled twice.
    static void InitializeAdColony();
    // Configures AdColony with Constants::AppID, sample options and the interstitial and
    // currency zones.
    static void ConfigureAds();
    static void RequestAdInter();
    static void RequestAdCurrency();
    // A loaded interstitial that has not been shown yet.
    static bool HasPreloadedInter();
    // Shows the loaded interstitial, or requests one when none is ready.
    static void PlayAd();
    // Only once AdColony is configured.
    static void RequestAdBanner();
    static void ShowBanner();
    static void HideBanner();
    static bool HasBanner();

    void InitializeAdColonyNonStatic();
    void ConfigureAdsNonStatic();
    void RequestAdInterNonStatic();
    void RequestAdCurrencyNonStatic();
    bool HasPreloadedInterNonStatic();
    void PlayAdNonStatic();
    void RequestAdBannerNonStatic();
    void ShowBannerNonStatic();
    void HideBannerNonStatic();
    bool HasBannerNonStatic();

    static void ResetClassState();
};

}  // namespace zunk

namespace engine {

// The SDK's handles read as "null" or as what they hold; only "null" can be written (dropping
// the handle), since a handle comes from the SDK and cannot be made from text.
template <>
struct FieldCodec<std::shared_ptr<adsdk::AdColonyInterstitial>> {
    static std::string ToText(const std::shared_ptr<adsdk::AdColonyInterstitial>& v) {
        return v ? "AdColonyInterstitial(" + v->zoneId() + ")" : "null";
    }
    static bool FromText(std::string_view text, std::shared_ptr<adsdk::AdColonyInterstitial>& out) {
        if (TrimText(text) != "null") return false;
        out.reset();
        return true;
    }
};

template <>
struct FieldCodec<std::shared_ptr<adsdk::AdColonyAdView>> {
    static std::string ToText(const std::shared_ptr<adsdk::AdColonyAdView>& v) {
        return v ? "AdColonyAdView(" + v->zoneId() + ")" : "null";
    }
    static bool FromText(std::string_view text, std::shared_ptr<adsdk::AdColonyAdView>& out) {
        if (TrimText(text) != "null") return false;
        out.reset();
        return true;
    }
};

}  // namespace engine
