#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdvertisementTypes.h"
#include "frame/ApplicationBrand.h"
#include "platform/adsdk/AdSdkTypes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"

namespace engine::adsdk {
class AdMobInterstitial;
class AdMobBanner;
}  // namespace engine::adsdk

namespace zunk {

// The ad presentation controller. Almost all of its state is class-wide, so it survives scene
// changes; entry points are class-wide operations, so callers need no reference to the object.
class AdInitializer : public engine::Component {
    ENGINE_COMPONENT(AdInitializer, engine::Component)
public:
    // ---- instance fields (overwritten from the settings when the ids are initialised) ----
    engine::Prefab IconAdGO;
    std::string FLURRY_API_ANDROID = "7Q2KD4XN9VB3MZ8TR6WH";
    std::string FLURRY_API_IOS = "3JF8PL5RC2YX7NK9GD4S";
    std::string UNITY_ADS = "3817254";
    std::string UNITY_PROJECT_ID = "48213";
    std::string adUnitId = "ca-app-pub-3940256099942544/6300978111";
    std::string adUnitIdIntestetial = "ca-app-pub-3940256099942544/1033173712";

    // ---- class-wide state (its process-start values are those ResetClassState sets) ----
    static bool DailyRewardCheck;
    static bool ShouldShowUpdateDialogue;
    static bool ShouldShowPrivacyDialogue;
    static bool ShouldShowInformationDialogue;
    static bool WillShowInformationDialogue;
    static bool WillShowPrivacyDialogue;
    static bool WillShowUpdateDialogueOnMainMenu;
    static std::string InformationDialogueText;
    static std::string InformationDialogueHeading;
    static float InformationDialogueVersion;
    static float UpdateDialogueVersion;
    static std::string UpdateDialogueText;
    static std::string PrivacyDialogueText;
    static std::string PrivacyDialogueURL;
    static int UpdateDialogueSkipCount;
    static int TotalFailuresToTest;
    static int CurrentFailureIndex;
    static float AD_SHOW_DELAY;
    static std::shared_ptr<engine::adsdk::AdMobInterstitial> interstitial;
    static std::shared_ptr<engine::adsdk::AdMobBanner> bannerView;
    static bool initialized;
    static engine::Ref<AdInitializer> intance;
    static float LastTime;  // -1: never
    static std::vector<IconAd> Icons;
    static float DelayPerIconAd;
    // The brand whose links and AppLovin id are used: the settings record's own brand, so a
    // later SetApplicationBrand shows through without reassignment.
    static ApplicationBrand* SelectedBrand;

    // The Unity Ads placement of the rewarded video, and what watching it to the end pays.
    static constexpr const char* kRewardedPlacement = "rewardedVideo";
    static constexpr int kVideoRewardCoins = 1000;

    // ---- app-event entry points ----
    static void ShowGameStartedAdd();
    static void ShowStartButtonPressAdd();
    static void ShowSelectionScreenEntredAd();
    static void ShowGamePlayStartAdd();
    static void ShowGamePausedAdd();
    static void ShowGameCompleteScreenAdd();
    static void ShowGameFaillScreenAdd();
    static void ShowBackToMainMenuScreenAdd();
    static void ShowMainMenuExitDialogueAdd();
    static void ShowGameplayExitDialogueAdd();

    // Each entry point but the two exit dialogues, and ShowBannerView and HideBannerView, also
    // has an object-bound twin "<name>NonStatic" in the method table, for button bindings and
    // the script bridge.

    // ---- presentation ----
    // The whole path of one app event: a fresh failure count, the event's draw, the delay rule.
    static void ShowAdWithEventType(AdvertisementEventType type);
    // The delay rule, then the network.
    static void ShowAdWithAdEvent(AdvertisementType type);
    static void ShowAdWithAdEventUnconditionally(AdvertisementType type);
    // The next network of the failure order, without the delay rule.
    static void ShowAdOnAdFailure(AdvertisementType type);
    static AdvertisementType FindNextAdEventToShowOnAdEventFailure(AdvertisementType type);
    // Counts one failure; true while another network may be tried.
    static bool IncrementAndTestFailure();
    static void ShowIconAdWithEventType(AdvertisementEventType type);
    // A new icon-ad overlay in the current scene; no delay rule, several may exist at once.
    static void ShowIconAd();
    static void LogFlurryEvent(std::string name);

    // Spelled as scenes, scripts and stored data know it; keep it (docs/architecture.md).
    static void ShowAdmobIntestetial();
    static void ShowChartboost();
    static void ShowUnityAds();
    static void ShowAppLovinInterstetial();
    static void ShowAdColonyInterstetial();
    static void ShowVungleAd();

    // ---- start-up chain ----
    void Start() override;
    void InitializeSettings();
    // Called when the server read of the ad settings has ended.
    static void AdFileDidLoaded();
    void InitializeApplicationBrand();
    // Called when the brand read has ended: ids, then network start.
    static void InitializeAndLoadAllAds();
    void InitializeIds();
    static void InitializeIdsStatic();
    void LoadAds();
    static void LoadAdsStatic();

    // ---- AdMob interstitial ----
    void CreateInterstitial();
    static void RequestInterstetial();
    static void OnInterDidLoaded();
    static void OnInterFailedToLoad();
    static void OnInterClosed();

    // ---- accessors ----
    static std::string GetbundleVersion();
    static std::string GetbundleIdentifier();
    static std::string GetproductName();
    static void ShowCBMoreApps();

    // ---- banners ----
    static void ShowBannerView();
    static void HideBannerView();
    void CreateAdmobBanner();
    static void OnBannerFailedToLoad();
    // Receiver of AppLovin's event messages (SendMessage to the controller's object).
    static void onAppLovinEventReceived(std::string eventText);
    static void ApplovinBannerFailed();
    static void StartGamePlay();

    // ---- rewarded video ----
    static bool CanShowUnityAdIncentivized();
    static void ShowUnityAdIncentivizedGetCoins();
    static void HandleShowResultGetCoins(engine::adsdk::ShowResult result);
    static void PurchaseCoinsVideoPlay();
    static void ShowUnityAdIncentivized();
    // Reports exactly one outcome: false at once when no video is ready, else whether it finished.
    static void ShowUnityAdIncentivized(std::function<void(bool)> onVideoPlayed);
    static void HandleShowResult(engine::adsdk::ShowResult result);

    // ---- outside links ----
    static void RateUsButtonPress();
    static void PrivacyPolicyButtonPress();
    static void MoreAppsButtonPress();
    static void FBButtonClick();
    static void TwitterButtonClick();
    static void GPlusButtonClick();
    static void StoreSceneEntred();

    // Every class-wide field back to its process-start value.
    static void ResetClassState();

private:
    // The not-ready path of a network's show operation; true when another network was tried.
    static bool FailureStep(AdvertisementType network);
    static void ReportRatingEvent(const char* name);
};

}  // namespace zunk

namespace engine {

// An icon ad reads as "icon link | store link".
template <>
struct FieldCodec<zunk::IconAd> {
    static std::string ToText(const zunk::IconAd& v) { return v.IconURL + " | " + v.PlayStoreURL; }
    static bool FromText(std::string_view text, zunk::IconAd& out) {
        const auto bar = text.find('|');
        if (bar == std::string_view::npos) return false;
        out.IconURL = std::string(TrimText(text.substr(0, bar)));
        out.PlayStoreURL = std::string(TrimText(text.substr(bar + 1)));
        return true;
    }
};

// The selected brand reads as its name, or "null" before the controller has started. Only "null"
// can be written: the brand is the settings record's own and cannot be made from text.
template <>
struct FieldCodec<zunk::ApplicationBrand*> {
    static std::string ToText(zunk::ApplicationBrand* const& v) { return v ? v->BrandName : "null"; }
    static bool FromText(std::string_view text, zunk::ApplicationBrand*& out) {
        if (TrimText(text) != "null") return false;
        out = nullptr;
        return true;
    }
};

// The AdMob handles read as "null" or as their ad unit; only "null" can be written (dropping the
// handle), since a handle comes from the SDK.
template <>
struct FieldCodec<std::shared_ptr<adsdk::AdMobInterstitial>> {
    static std::string ToText(const std::shared_ptr<adsdk::AdMobInterstitial>& v);
    static bool FromText(std::string_view text, std::shared_ptr<adsdk::AdMobInterstitial>& out);
};

template <>
struct FieldCodec<std::shared_ptr<adsdk::AdMobBanner>> {
    static std::string ToText(const std::shared_ptr<adsdk::AdMobBanner>& v);
    static bool FromText(std::string_view text, std::shared_ptr<adsdk::AdMobBanner>& out);
};

}  // namespace engine
