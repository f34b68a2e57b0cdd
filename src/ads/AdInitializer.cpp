/*
 * Gives the ad controller's class-wide fields their storage and start values, and makes its fields
 * and operations reachable by name through the engine's table. One helper sets the start values,
 * once while the program's statics are initialised and again on a reset, so both lead to the same
 * state. The static definitions must stand above the constant that runs the helper, because
 * statics in one source file are initialised in the order of their definitions. The codecs at the
 * end give the AdMob handles a text form.
 */
#include "ads/AdInitializer.h"

#include "ads/AdInitializerParts.h"
#include "platform/adsdk/AdMobBanner.h"
#include "platform/adsdk/AdMobInterstitial.h"

// The class-wide state and the field and method table of the ad controller. Its operations are
// in the AdInitializer*.cpp files named for the header's sections.

namespace zunk {

// The numbers and flags below are zero before any initialiser runs; the start values 10 for
// TotalFailuresToTest and -1 for LastTime arrive only with ApplyClassDefaults.
bool AdInitializer::DailyRewardCheck;
bool AdInitializer::ShouldShowUpdateDialogue;
bool AdInitializer::ShouldShowPrivacyDialogue;
bool AdInitializer::ShouldShowInformationDialogue;
bool AdInitializer::WillShowInformationDialogue;
bool AdInitializer::WillShowPrivacyDialogue;
bool AdInitializer::WillShowUpdateDialogueOnMainMenu;
std::string AdInitializer::InformationDialogueText;
std::string AdInitializer::InformationDialogueHeading;
float AdInitializer::InformationDialogueVersion;
float AdInitializer::UpdateDialogueVersion;
std::string AdInitializer::UpdateDialogueText;
std::string AdInitializer::PrivacyDialogueText;
std::string AdInitializer::PrivacyDialogueURL;
int AdInitializer::UpdateDialogueSkipCount;
int AdInitializer::TotalFailuresToTest;
int AdInitializer::CurrentFailureIndex;
float AdInitializer::AD_SHOW_DELAY;
std::shared_ptr<engine::adsdk::AdMobInterstitial> AdInitializer::interstitial;
std::shared_ptr<engine::adsdk::AdMobBanner> AdInitializer::bannerView;
bool AdInitializer::initialized;
engine::Ref<AdInitializer> AdInitializer::intance;
float AdInitializer::LastTime;
std::vector<IconAd> AdInitializer::Icons;
float AdInitializer::DelayPerIconAd;
ApplicationBrand* AdInitializer::SelectedBrand;

namespace {

// The process-start values, written only here.
void ApplyClassDefaults() {
    AdInitializer::DailyRewardCheck = false;
    AdInitializer::ShouldShowUpdateDialogue = false;
    AdInitializer::ShouldShowPrivacyDialogue = false;
    AdInitializer::ShouldShowInformationDialogue = false;
    AdInitializer::WillShowInformationDialogue = false;
    AdInitializer::WillShowPrivacyDialogue = false;
    AdInitializer::WillShowUpdateDialogueOnMainMenu = false;
    AdInitializer::InformationDialogueText.clear();
    AdInitializer::InformationDialogueHeading.clear();
    AdInitializer::InformationDialogueVersion = 0.0f;
    AdInitializer::UpdateDialogueVersion = 0.0f;
    AdInitializer::UpdateDialogueText.clear();
    AdInitializer::PrivacyDialogueText.clear();
    AdInitializer::PrivacyDialogueURL.clear();
    AdInitializer::UpdateDialogueSkipCount = 0;
    // The tenth failure ends the search: IncrementAndTestFailure counts first and then tests count
    // < 10, so failures 1 to 9 allow another network and failure 10 does not.
    AdInitializer::TotalFailuresToTest = 10;
    // ShowAdWithEventType sets this to 0 for each event, but a direct call of ShowAdWithAdEvent
    // goes on from the count that was left.
    AdInitializer::CurrentFailureIndex = 0;
    // Zero does not switch the delay rule off: the test is elapsed <= delay, so a second ad at the
    // same game time is still held back.
    AdInitializer::AD_SHOW_DELAY = 0.0f;
    AdInitializer::interstitial.reset();
    AdInitializer::bannerView.reset();
    AdInitializer::initialized = false;
    AdInitializer::intance.reset();
    // Must be exactly -1, the value ShowAdWithAdEvent compares with; it then takes the game time
    // itself as the time since the last ad.
    AdInitializer::LastTime = -1.0f;
    AdInitializer::Icons.clear();
    AdInitializer::DelayPerIconAd = 0.0f;
    AdInitializer::SelectedBrand = nullptr;
}

// Applied before first use too, so the game starts from the same values a reset gives.
[[maybe_unused]] const bool g_defaultsApplied = (ApplyClassDefaults(), true);

}  // namespace

// Puts back the class-wide fields, the start-up chain and the failure walk. The last two keep
// their state outside the class, so ApplyClassDefaults does not cover them.
void AdInitializer::ResetClassState() {
    ApplyClassDefaults();
    adinitializer::ResetStartUp();
    adinitializer::ResetFailureWalk();
}

// Scenes, scripts and stored data use the names in this table, so renaming a member changes an
// outside contract as well as the code.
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
    // A value of 1 or less written here makes the first failure end the event, since the count is
    // already 1 when it is tested.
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
    // AdInitializerJS builds its messages by adding "NonStatic" to a name, so the eight entry
    // points it forwards need their twins here. The table lists the two exit dialogues under their
    // plain names only.
    ENGINE_NONSTATIC_TWIN(ShowStartButtonPressAdd);
    ENGINE_NONSTATIC_TWIN(ShowGamePlayStartAdd);
    ENGINE_NONSTATIC_TWIN(ShowGamePausedAdd);
    ENGINE_NONSTATIC_TWIN(ShowGameCompleteScreenAdd);
    ENGINE_NONSTATIC_TWIN(ShowGameFaillScreenAdd);
    ENGINE_NONSTATIC_TWIN(ShowBackToMainMenuScreenAdd);
    ENGINE_NONSTATIC_TWIN(ShowSelectionScreenEntredAd);
    ENGINE_NONSTATIC_TWIN(ShowGameStartedAdd);
    ENGINE_NONSTATIC_TWIN(ShowBannerView);
    ENGINE_NONSTATIC_TWIN(HideBannerView);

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

// Defined here and not in the header because reading the ad unit needs the complete SDK class,
// which the header only declares.
std::string FieldCodec<std::shared_ptr<adsdk::AdMobInterstitial>>::ToText(
    const std::shared_ptr<adsdk::AdMobInterstitial>& v) {
    return v ? "AdMobInterstitial(" + v->adUnitId() + ")" : "null";
}
// Text that ToText made from a live handle is refused, so such a value does not survive a round
// trip; `out` then stays as it was. The comparison after the trim is case-sensitive.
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
    // From here until a new banner is created, hiding or showing it through OnAdMobBanner ends in
    // the logged warning.
    out.reset();
    return true;
}

}  // namespace engine
