#include "ads/AdInitializer.h"

#include <climits>
#include <cmath>
#include <exception>
#include <optional>
#include <utility>

#include "ads/AdColonyAdHandler.h"
#include "ads/AdvertisementHandler.h"
#include "ads/ServerDialogues.h"
#include "ads/VungleAdHandler.h"
#include "frame/Constants.h"
#include "frame/ZUNKGameplaySettings.h"
#include "frame/ZUNKSettings.h"
#include "frame/Wallet.h"
#include "menus/RatingSystem.h"
#include "menus/StorePage.h"
#include "platform/adsdk/AdMobBanner.h"
#include "platform/adsdk/AdMobInterstitial.h"
#include "platform/adsdk/AppLovin.h"
#include "platform/adsdk/MobileAds.h"
#include "platform/adsdk/UnityAds.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"
#include "platform/services/QualitySettings.h"

namespace zunk {

using engine::Log;
using engine::adsdk::AppLovin;
using engine::adsdk::ShowResult;
using engine::adsdk::UnityAds;

bool AdInitializer::DailyRewardCheck = false;
bool AdInitializer::ShouldShowUpdateDialogue = false;
bool AdInitializer::ShouldShowPrivacyDialogue = false;
bool AdInitializer::ShouldShowInformationDialogue = false;
bool AdInitializer::WillShowInformationDialogue = false;
bool AdInitializer::WillShowPrivacyDialogue = false;
bool AdInitializer::WillShowUpdateDialogueOnMainMenu = false;
std::string AdInitializer::InformationDialogueText;
std::string AdInitializer::InformationDialogueHeading;
float AdInitializer::InformationDialogueVersion = 0.0f;
float AdInitializer::UpdateDialogueVersion = 0.0f;
std::string AdInitializer::UpdateDialogueText;
std::string AdInitializer::PrivacyDialogueText;
std::string AdInitializer::PrivacyDialogueURL;
int AdInitializer::UpdateDialogueSkipCount = 0;
int AdInitializer::TotalFailuresToTest = 10;
int AdInitializer::CurrentFailureIndex = 0;
float AdInitializer::AD_SHOW_DELAY = 0.0f;
std::shared_ptr<engine::adsdk::AdMobInterstitial> AdInitializer::interstitial;
std::shared_ptr<engine::adsdk::AdMobBanner> AdInitializer::bannerView;
bool AdInitializer::initialized = false;
engine::Ref<AdInitializer> AdInitializer::intance;
float AdInitializer::LastTime = -1.0f;
std::vector<IconAd> AdInitializer::Icons;
float AdInitializer::DelayPerIconAd = 0.0f;
ApplicationBrand* AdInitializer::SelectedBrand = nullptr;

namespace {

// Ids and links come from the settings document: outside text in a log line.
std::string Q(std::string_view text) {
    return engine::QuoteForLog(text);
}

// The controller the server reads run on. A later controller starts the reads again only when
// this one is gone before the networks were initialised, so each read runs once per run.
engine::Ref<AdInitializer> readsOwner;

// The failure order is walked as a loop, not as a recursion through the show operations, so a
// failure limit raised by name cannot exhaust the stack. While a walk runs, a failing network
// only leaves the next one here for the loop to show.
int failureWalkDepth = 0;
std::optional<AdvertisementType> failureWalkNext;

std::string Text(bool value) {
    return engine::FieldCodec<bool>::ToText(value);
}
std::string Text(float value) {
    return engine::FormatFloat(value);
}

// The settings owner, created (with its local chain) on first use.
AdvertisementHandler* Handler() {
    if (AdvertisementHandler::instance) return AdvertisementHandler::instance.get();
    return AdvertisementHandler::GetInstance();
}

// Network start goes on when one SDK call fails.
template <class F>
void Guarded(const char* step, F&& run) {
    try {
        run();
    } catch (const std::exception& e) {
        Log::Error(std::string("Ad network start: ") + step + " failed: " + e.what());
    } catch (...) {
        Log::Error(std::string("Ad network start: ") + step + " failed");
    }
}

}  // namespace

// ---- app-event entry points ----

void AdInitializer::ShowGameStartedAdd() {
    Log::Info("Game start");
    ShowAdWithEventType(AdvertisementEventType::GameStart);
    ShowIconAdWithEventType(AdvertisementEventType::GameStart);
}

void AdInitializer::ShowStartButtonPressAdd() {
    ShowAdWithEventType(AdvertisementEventType::PlayButtonPress);
    ReportRatingEvent("StartButtonPress");
    ShowIconAdWithEventType(AdvertisementEventType::PlayButtonPress);
}

void AdInitializer::ShowSelectionScreenEntredAd() {
    ShowAdWithEventType(AdvertisementEventType::SelectionScene);
    ShowIconAdWithEventType(AdvertisementEventType::SelectionScene);
}

void AdInitializer::ShowGamePlayStartAdd() {
    ReportRatingEvent("GameStart");
    LogFlurryEvent("GamePlay Start " + std::to_string(engine::PlayerPrefs::GetInt("SelectedLevel")));
    ShowAdWithEventType(AdvertisementEventType::GameplayStart);
    ShowIconAdWithEventType(AdvertisementEventType::GameplayStart);
}

void AdInitializer::ShowGamePausedAdd() {
    ShowAdWithEventType(AdvertisementEventType::GamePause);
    ShowIconAdWithEventType(AdvertisementEventType::GamePause);
}

void AdInitializer::ShowGameCompleteScreenAdd() {
    ReportRatingEvent("GameComplete");
    ShowAdWithEventType(AdvertisementEventType::GameComplete);
    ShowIconAdWithEventType(AdvertisementEventType::GameComplete);
}

void AdInitializer::ShowGameFaillScreenAdd() {
    ReportRatingEvent("GameFail");
    ShowAdWithEventType(AdvertisementEventType::GameFail);
    ShowIconAdWithEventType(AdvertisementEventType::GameFail);
}

void AdInitializer::ShowBackToMainMenuScreenAdd() {
    ShowAdWithEventType(AdvertisementEventType::GameplayHome);
    ShowIconAdWithEventType(AdvertisementEventType::GameplayHome);
}

void AdInitializer::ShowMainMenuExitDialogueAdd() {
    ShowAdWithEventType(AdvertisementEventType::MainMenuExitDialogue);
    ReportRatingEvent("MainMenuExit");
    ShowIconAdWithEventType(AdvertisementEventType::MainMenuExitDialogue);
}

void AdInitializer::ShowGameplayExitDialogueAdd() {
    ShowAdWithEventType(AdvertisementEventType::GameplayExitDialogue);
    ReportRatingEvent("GameplayExit");
    ShowIconAdWithEventType(AdvertisementEventType::GameplayExitDialogue);
}

void AdInitializer::ShowStartButtonPressAddNonStatic() {
    ShowStartButtonPressAdd();
}
void AdInitializer::ShowGamePlayStartAddNonStatic() {
    ShowGamePlayStartAdd();
}
void AdInitializer::ShowGamePausedAddNonStatic() {
    ShowGamePausedAdd();
}
void AdInitializer::ShowGameCompleteScreenAddNonStatic() {
    ShowGameCompleteScreenAdd();
}
void AdInitializer::ShowGameFaillScreenAddNonStatic() {
    ShowGameFaillScreenAdd();
}
void AdInitializer::ShowBackToMainMenuScreenAddNonStatic() {
    ShowBackToMainMenuScreenAdd();
}
void AdInitializer::ShowSelectionScreenEntredAdNonStatic() {
    ShowSelectionScreenEntredAd();
}
void AdInitializer::ShowGameStartedAddNonStatic() {
    ShowGameStartedAdd();
}
void AdInitializer::ShowBannerViewNonStatic() {
    ShowBannerView();
}
void AdInitializer::HideBannerViewNonStatic() {
    HideBannerView();
}

void AdInitializer::ReportRatingEvent(const char* name) {
    if (RatingSystem* prompt = RatingSystem::Instance()) {
        prompt->EventDidOccur(name);
    } else {
        Log::Warning(std::string("No rating prompt to report the event ") + name + " to");
    }
}

// ---- presentation ----

void AdInitializer::ShowAdWithEventType(AdvertisementEventType type) {
    Log::Info("Trying To Show Ad" + NameOf(type));
    CurrentFailureIndex = 0;
    LogFlurryEvent(NameOf(type));
    AdvertisementHandler* handler = Handler();
    if (!handler) {
        Log::Error("No ad settings; no ad for " + NameOf(type));
        return;
    }
    ShowAdWithAdEvent(handler->GetAdTypeToShowAtAdEvent(type));
}

void AdInitializer::ShowAdWithAdEvent(AdvertisementType type) {
    Log::Info("Trying To Show Ad" + NameOf(type));
    if (type == AdvertisementType::NONE) {
        ShowAdWithAdEventUnconditionally(type);
        return;
    }
    Log::Info("showing any add");
    // Scaled game time, so the delay stands still while the game is paused.
    const float now = engine::Time::time();
    const float elapsed = LastTime == -1.0f ? now : now - LastTime;
    if (elapsed <= AD_SHOW_DELAY) {
        Log::Info("Cannot Show Ad This Time. Please Wait " + Text(AD_SHOW_DELAY - elapsed) + " (s)");
        return;
    }
    // Set before the network is asked: a network that then fails still starts the delay.
    LastTime = now;
    Log::Info("Time Difference Between Last Ad Call is " + Text(elapsed) + " AD_SHOW_DELAY " +
              Text(AD_SHOW_DELAY));
    ShowAdWithAdEventUnconditionally(type);
}

void AdInitializer::ShowAdWithAdEventUnconditionally(AdvertisementType type) {
    Log::Info("Trying To Show Ad" + NameOf(type));
    switch (type) {
        case AdvertisementType::Admob:
            ShowAdmobIntestetial();
            break;
        case AdvertisementType::Chartboost:
            ShowChartboost();
            break;
        case AdvertisementType::UnityAd:
            ShowUnityAds();
            break;
        case AdvertisementType::AppLovin:
            ShowAppLovinInterstetial();
            break;
        case AdvertisementType::AdColony:
            ShowAdColonyInterstetial();
            break;
        case AdvertisementType::Vungle:
            ShowVungleAd();
            break;
        case AdvertisementType::NONE:
        case AdvertisementType::IconAd:
            break;
    }
}

void AdInitializer::ShowAdOnAdFailure(AdvertisementType type) {
    const AdvertisementType next = FindNextAdEventToShowOnAdEventFailure(type);
    Log::Info("Next Ad To Show After Failure of " + NameOf(type) + " is " + NameOf(next));
    failureWalkNext = next;
    if (failureWalkDepth > 0) return;  // the running walk shows it

    struct Walk {
        Walk() { ++failureWalkDepth; }
        ~Walk() {
            --failureWalkDepth;
            failureWalkNext.reset();
        }
    } walk;
    while (failureWalkNext) {
        const AdvertisementType show = *failureWalkNext;
        failureWalkNext.reset();
        ShowAdWithAdEventUnconditionally(show);
    }
}

AdvertisementType AdInitializer::FindNextAdEventToShowOnAdEventFailure(AdvertisementType type) {
    AdvertisementHandler* handler = Handler();
    if (!handler) return AdvertisementType::Vungle;
    const std::vector<AdvertisementType>& order = handler->FailureStack;
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] == type) return order[(i + 1) % order.size()];
    return AdvertisementType::Vungle;
}

bool AdInitializer::IncrementAndTestFailure() {
    ++CurrentFailureIndex;
    Log::Info("Ads Failed Till Now " + std::to_string(CurrentFailureIndex));
    return CurrentFailureIndex < TotalFailuresToTest;
}

bool AdInitializer::FailureStep(AdvertisementType network) {
    if (IncrementAndTestFailure()) {
        ShowAdOnAdFailure(network);
        return true;
    }
    Log::Info("Reached Failure Limit, NO AD SHOWN");
    return false;
}

void AdInitializer::ShowIconAdWithEventType(AdvertisementEventType type) {
    AdvertisementHandler* handler = Handler();
    if (handler && handler->TestExistanceIconAdAtAdEvent(type)) ShowIconAd();
}

void AdInitializer::ShowIconAd() {
    AdInitializer* controller = intance.get();
    if (!controller) {
        Log::Warning("No ad controller has started; no icon ad shown");
        return;
    }
    if (!controller->IconAdGO) {
        Log::Warning("The ad controller has no icon-ad overlay template; no icon ad shown");
        return;
    }
    engine::Instantiate(controller->IconAdGO);
    Log::Info("Showing Icon Ads");
}

void AdInitializer::LogFlurryEvent(std::string name) {
    Log::Info("Trying to Log Flurry Event " + name);
}

void AdInitializer::ShowAdmobIntestetial() {
    if (interstitial && interstitial->IsLoaded()) {
        interstitial->Show();
        return;
    }
    RequestInterstetial();
    FailureStep(AdvertisementType::Admob);
}

void AdInitializer::ShowChartboost() {
    // Chartboost is never shown and passes the event on without counting a failure. An order in
    // which it can only be followed by itself would pass it on for ever, so that ends here.
    if (FindNextAdEventToShowOnAdEventFailure(AdvertisementType::Chartboost) ==
        AdvertisementType::Chartboost) {
        Log::Info("The failure order leads from Chartboost only to Chartboost, NO AD SHOWN");
        return;
    }
    ShowAdOnAdFailure(AdvertisementType::Chartboost);
}

void AdInitializer::ShowUnityAds() {
    Log::Info("Trying To Show Unity Ads");
    try {
        if (UnityAds::IsReady()) {
            Log::Info("Showing Unity Ads");
            UnityAds::Show();
        } else {
            FailureStep(AdvertisementType::UnityAd);
        }
    } catch (...) {
        // A failing SDK call must not end the app event.
    }
}

void AdInitializer::ShowAppLovinInterstetial() {
    if (AppLovin::HasPreloadedInterstitial()) {
        Log::Info("Has Interstitial");
        AppLovin::ShowInterstitial();
        AppLovin::PreloadInterstitial();
        return;
    }
    if (FailureStep(AdvertisementType::AppLovin)) AppLovin::PreloadInterstitial();
}

void AdInitializer::ShowAdColonyInterstetial() {
    if (AdColonyAdHandler::HasPreloadedInter()) {
        AdColonyAdHandler::PlayAd();
        return;
    }
    FailureStep(AdvertisementType::AdColony);
}

void AdInitializer::ShowVungleAd() {
    if (VungleAdHandler::HasCachedAd()) {
        VungleAdHandler::ShowVideoAd();
        return;
    }
    FailureStep(AdvertisementType::Vungle);
}

// ---- start-up chain ----

void AdInitializer::Start() {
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
        readsOwner = this;
        StartCoroutine(handler->LoadAdvertisementSettingsOnline());
        Log::Info("Ads Are Initialized " + Text(initialized));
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
    readsOwner = this;
    StartCoroutine(handler->GetBrandDetailOnline(handler->ApplicationBrandNameSTR));
}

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
    if (std::isfinite(delay)) {
        AD_SHOW_DELAY = delay;
    } else {
        Log::Warning("The ad delay " + Text(delay) + " is not a number of seconds; it stays " +
                     Text(AD_SHOW_DELAY));
    }
    Log::Info("Delay in Ads" + Text(AD_SHOW_DELAY));
    UNITY_ADS = ZUNKSettings::getUNITY_ADS_ANDROID();
    UNITY_PROJECT_ID = ZUNKSettings::getUNITY_PROJECT_ID_ANDROID();
    adUnitId = ZUNKSettings::getAD_UNIT_ID_ANDROID();
    adUnitIdIntestetial = ZUNKSettings::getAD_UNIT_ID_INTERSTETIAL_ANDROID();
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

    initialized = true;

    Guarded("the server dialogues", [] { ServerDialogues::DecideDialogues(); });

    Guarded("AppLovin", [this] {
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

    Log::Info("Adinitializer Initialized " + Text(initialized));
    Log::Info("Initializing Ads");

    Guarded("Unity Ads", [this] {
        UnityAds::Initialize(UNITY_ADS);
        Log::Info("Registring unity analytics with " + Q(UNITY_PROJECT_ID));
    });

    Guarded("AdMob", [this] {
        engine::adsdk::MobileAds::Initialize();
        CreateInterstitial();
        CreateAdmobBanner();
        bannerView->Hide();
    });

    Guarded("the banner", [] { ShowBannerView(); });
}

// ---- AdMob interstitial ----

void AdInitializer::CreateInterstitial() {
    Log::Info("Creating Admob Interstetial");
    interstitial = std::make_shared<engine::adsdk::AdMobInterstitial>(adUnitIdIntestetial);
    interstitial->OnAdClosed.AddListener([] { OnInterClosed(); });
    interstitial->OnAdLoaded.AddListener([] { OnInterDidLoaded(); });
    interstitial->OnAdFailedToLoad.AddListener([](std::string) { OnInterFailedToLoad(); });
    RequestInterstetial();
}

void AdInitializer::RequestInterstetial() {
    Log::Info("Requesting Admob Interstetial");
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

// ---- rewarded video ----

bool AdInitializer::CanShowUnityAdIncentivized() {
    return UnityAds::IsReady(kRewardedPlacement);
}

void AdInitializer::ShowUnityAdIncentivizedGetCoins() {
    if (!CanShowUnityAdIncentivized()) return;
    UnityAds::Show(kRewardedPlacement, engine::adsdk::ShowOptions{&HandleShowResultGetCoins});
}

void AdInitializer::HandleShowResultGetCoins(ShowResult result) {
    if (result == ShowResult::Finished) PurchaseCoinsVideoPlay();
    HandleShowResult(result);
}

void AdInitializer::PurchaseCoinsVideoPlay() {
    Wallet::Credit(Wallet::kCoins, kVideoRewardCoins, "Rewarded video");
}

void AdInitializer::ShowUnityAdIncentivized() {
    if (!CanShowUnityAdIncentivized()) return;
    UnityAds::Show(kRewardedPlacement, engine::adsdk::ShowOptions{&HandleShowResult});
}

void AdInitializer::ShowUnityAdIncentivized(std::function<void(bool)> onVideoPlayed) {
    if (!onVideoPlayed) onVideoPlayed = [](bool) {};
    if (!CanShowUnityAdIncentivized()) {
        onVideoPlayed(false);
        return;
    }
    UnityAds::Show(kRewardedPlacement,
                   engine::adsdk::ShowOptions{[onVideoPlayed = std::move(onVideoPlayed)](ShowResult result) {
                       onVideoPlayed(result == ShowResult::Finished);
                   }});
}

void AdInitializer::HandleShowResult(ShowResult result) {
    switch (result) {
        case ShowResult::Finished:
            Log::Info("The ad was successfully shown.");
            break;
        case ShowResult::Skipped:
            Log::Info("The ad was skipped before reaching the end.");
            break;
        case ShowResult::Failed:
            Log::Error("The ad failed to be shown.");
            break;
    }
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

// ---- class-wide state ----

void AdInitializer::ResetClassState() {
    DailyRewardCheck = false;
    ShouldShowUpdateDialogue = false;
    ShouldShowPrivacyDialogue = false;
    ShouldShowInformationDialogue = false;
    WillShowInformationDialogue = false;
    WillShowPrivacyDialogue = false;
    WillShowUpdateDialogueOnMainMenu = false;
    InformationDialogueText.clear();
    InformationDialogueHeading.clear();
    InformationDialogueVersion = 0.0f;
    UpdateDialogueVersion = 0.0f;
    UpdateDialogueText.clear();
    PrivacyDialogueText.clear();
    PrivacyDialogueURL.clear();
    UpdateDialogueSkipCount = 0;
    TotalFailuresToTest = 10;
    CurrentFailureIndex = 0;
    AD_SHOW_DELAY = 0.0f;
    interstitial.reset();
    bannerView.reset();
    initialized = false;
    intance.reset();
    LastTime = -1.0f;
    Icons.clear();
    DelayPerIconAd = 0.0f;
    SelectedBrand = nullptr;
    readsOwner.reset();
    failureWalkDepth = 0;
    failureWalkNext.reset();
}

ENGINE_REFLECT(AdInitializer) {
    ENGINE_FIELD(IconAdGO);
    ENGINE_FIELD(FLURRY_API_ANDROID);
    ENGINE_FIELD(FLURRY_API_IOS);
    ENGINE_FIELD(UNITY_ADS);
    ENGINE_FIELD(UNITY_PROJECT_ID);
    ENGINE_FIELD(adUnitId);
    ENGINE_FIELD(adUnitIdIntestetial);

    ENGINE_FIELD(DailyRewardCheck);
    ENGINE_FIELD(ShouldShowUpdateDialogue);
    ENGINE_FIELD(ShouldShowPrivacyDialogue);
    ENGINE_FIELD(ShouldShowInformationDialogue);
    ENGINE_FIELD(WillShowInformationDialogue);
    ENGINE_FIELD(WillShowPrivacyDialogue);
    ENGINE_FIELD(WillShowUpdateDialogueOnMainMenu);
    ENGINE_FIELD(InformationDialogueText);
    ENGINE_FIELD(InformationDialogueHeading);
    ENGINE_FIELD(InformationDialogueVersion);
    ENGINE_FIELD(UpdateDialogueVersion);
    ENGINE_FIELD(UpdateDialogueText);
    ENGINE_FIELD(PrivacyDialogueText);
    ENGINE_FIELD(PrivacyDialogueURL);
    ENGINE_FIELD(UpdateDialogueSkipCount);
    ENGINE_FIELD(TotalFailuresToTest);
    ENGINE_FIELD(CurrentFailureIndex);
    ENGINE_FIELD(AD_SHOW_DELAY);
    ENGINE_FIELD(interstitial);
    ENGINE_FIELD(bannerView);
    ENGINE_FIELD(initialized);
    ENGINE_FIELD(intance);
    ENGINE_FIELD(LastTime);
    ENGINE_FIELD(Icons);
    ENGINE_FIELD(DelayPerIconAd);
    ENGINE_FIELD(SelectedBrand);

    ENGINE_METHOD(ShowGameStartedAdd);
    ENGINE_METHOD(ShowStartButtonPressAdd);
    ENGINE_METHOD(ShowSelectionScreenEntredAd);
    ENGINE_METHOD(ShowGamePlayStartAdd);
    ENGINE_METHOD(ShowGamePausedAdd);
    ENGINE_METHOD(ShowGameCompleteScreenAdd);
    ENGINE_METHOD(ShowGameFaillScreenAdd);
    ENGINE_METHOD(ShowBackToMainMenuScreenAdd);
    ENGINE_METHOD(ShowMainMenuExitDialogueAdd);
    ENGINE_METHOD(ShowGameplayExitDialogueAdd);
    ENGINE_METHOD(ShowStartButtonPressAddNonStatic);
    ENGINE_METHOD(ShowGamePlayStartAddNonStatic);
    ENGINE_METHOD(ShowGamePausedAddNonStatic);
    ENGINE_METHOD(ShowGameCompleteScreenAddNonStatic);
    ENGINE_METHOD(ShowGameFaillScreenAddNonStatic);
    ENGINE_METHOD(ShowBackToMainMenuScreenAddNonStatic);
    ENGINE_METHOD(ShowSelectionScreenEntredAdNonStatic);
    ENGINE_METHOD(ShowGameStartedAddNonStatic);
    ENGINE_METHOD(ShowBannerViewNonStatic);
    ENGINE_METHOD(HideBannerViewNonStatic);

    ENGINE_METHOD(ShowAdWithEventType);
    ENGINE_METHOD(ShowAdWithAdEvent);
    ENGINE_METHOD(ShowAdWithAdEventUnconditionally);
    ENGINE_METHOD(ShowAdOnAdFailure);
    ENGINE_METHOD(FindNextAdEventToShowOnAdEventFailure);
    ENGINE_METHOD(IncrementAndTestFailure);
    ENGINE_METHOD(ShowIconAdWithEventType);
    ENGINE_METHOD(ShowIconAd);
    ENGINE_METHOD(LogFlurryEvent);
    ENGINE_METHOD(ShowAdmobIntestetial);
    ENGINE_METHOD(ShowChartboost);
    ENGINE_METHOD(ShowUnityAds);
    ENGINE_METHOD(ShowAppLovinInterstetial);
    ENGINE_METHOD(ShowAdColonyInterstetial);
    ENGINE_METHOD(ShowVungleAd);

    ENGINE_METHOD(Start);
    ENGINE_METHOD(InitializeSettings);
    ENGINE_METHOD(AdFileDidLoaded);
    ENGINE_METHOD(InitializeApplicationBrand);
    ENGINE_METHOD(InitializeAndLoadAllAds);
    ENGINE_METHOD(InitializeIds);
    ENGINE_METHOD(InitializeIdsStatic);
    ENGINE_METHOD(LoadAds);
    ENGINE_METHOD(LoadAdsStatic);
    ENGINE_METHOD(CreateInterstitial);
    ENGINE_METHOD(RequestInterstetial);
    ENGINE_METHOD(OnInterDidLoaded);
    ENGINE_METHOD(OnInterFailedToLoad);
    ENGINE_METHOD(OnInterClosed);

    ENGINE_METHOD(GetbundleVersion);
    ENGINE_METHOD(GetbundleIdentifier);
    ENGINE_METHOD(GetproductName);
    ENGINE_METHOD(ShowCBMoreApps);

    ENGINE_METHOD(ShowBannerView);
    ENGINE_METHOD(HideBannerView);
    ENGINE_METHOD(CreateAdmobBanner);
    ENGINE_METHOD(OnBannerFailedToLoad);
    ENGINE_METHOD(onAppLovinEventReceived);
    ENGINE_METHOD(ApplovinBannerFailed);
    ENGINE_METHOD(StartGamePlay);

    ENGINE_METHOD(CanShowUnityAdIncentivized);
    ENGINE_METHOD(ShowUnityAdIncentivizedGetCoins);
    ENGINE_METHOD(HandleShowResultGetCoins);
    ENGINE_METHOD(PurchaseCoinsVideoPlay);
    // The callback variant cannot be called by name.
    b.Method("ShowUnityAdIncentivized", static_cast<void (*)()>(&AdInitializer::ShowUnityAdIncentivized));
    ENGINE_METHOD(HandleShowResult);

    ENGINE_METHOD(RateUsButtonPress);
    ENGINE_METHOD(PrivacyPolicyButtonPress);
    ENGINE_METHOD(MoreAppsButtonPress);
    ENGINE_METHOD(FBButtonClick);
    ENGINE_METHOD(TwitterButtonClick);
    ENGINE_METHOD(GPlusButtonClick);
    ENGINE_METHOD(StoreSceneEntred);

    ENGINE_RESET(&AdInitializer::ResetClassState);
}

}  // namespace zunk

namespace engine {

std::string FieldCodec<std::shared_ptr<adsdk::AdMobInterstitial>>::ToText(
    const std::shared_ptr<adsdk::AdMobInterstitial>& v) {
    return v ? "AdMobInterstitial(" + v->adUnitId() + ")" : "null";
}
bool FieldCodec<std::shared_ptr<adsdk::AdMobInterstitial>>::FromText(
    std::string_view text, std::shared_ptr<adsdk::AdMobInterstitial>& out) {
    if (TrimText(text) != "null") return false;
    out.reset();
    return true;
}

std::string FieldCodec<std::shared_ptr<adsdk::AdMobBanner>>::ToText(
    const std::shared_ptr<adsdk::AdMobBanner>& v) {
    return v ? "AdMobBanner(" + v->adUnitId() + ")" : "null";
}
bool FieldCodec<std::shared_ptr<adsdk::AdMobBanner>>::FromText(std::string_view text,
                                                               std::shared_ptr<adsdk::AdMobBanner>& out) {
    if (TrimText(text) != "null") return false;
    out.reset();
    return true;
}

}  // namespace engine
