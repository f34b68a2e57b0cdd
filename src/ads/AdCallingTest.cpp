/*
 * Forwards button presses to the ad controller: each handler makes one static AdInitializer call
 * and returns, with no readiness check and no result passed back. The AppLovin banner is the
 * exception, going straight to the SDK wrapper. The class keeps no state, so the handlers can run
 * in any order, and the reflection block at the end enters them in the component's method table.
 */
#include "ads/AdCallingTest.h"

#include "ads/AdInitializer.h"
#include "platform/adsdk/AppLovin.h"
#include "platform/services/Log.h"

namespace zunk {

void AdCallingTest::ShowExitButtonMainMenuAd() {
    AdInitializer::ShowMainMenuExitDialogueAdd();
}
void AdCallingTest::ShowExitButtonGameplayAd() {
    AdInitializer::ShowGameplayExitDialogueAdd();
}
void AdCallingTest::ShowAdmobIntestetial() {
    AdInitializer::ShowAdmobIntestetial();
}
void AdCallingTest::ShowUnityAds() {
    AdInitializer::ShowUnityAds();
}
void AdCallingTest::ShowChartboost() {
    AdInitializer::ShowChartboost();
}
// Unlike ShowApplovinBanner, this AppLovin call goes through the controller.
void AdCallingTest::ShowAppLovin() {
    AdInitializer::ShowAppLovinInterstetial();
}
void AdCallingTest::ShowVungleAd() {
    AdInitializer::ShowVungleAd();
}
void AdCallingTest::ShowAdColony() {
    AdInitializer::ShowAdColonyInterstetial();
}

// From here to ShowGameStartedAdd the calls name a moment in the game rather than an ad network,
// so which network answers is left to AdInitializer.
void AdCallingTest::ShowStartButtonPressAdd() {
    AdInitializer::ShowStartButtonPressAdd();
}
void AdCallingTest::ShowGamePlayStartAdd() {
    AdInitializer::ShowGamePlayStartAdd();
}
void AdCallingTest::ShowGamePausedAdd() {
    AdInitializer::ShowGamePausedAdd();
}
void AdCallingTest::ShowGameCompleteScreenAdd() {
    AdInitializer::ShowGameCompleteScreenAdd();
}
void AdCallingTest::ShowGameFaillScreenAdd() {
    AdInitializer::ShowGameFaillScreenAdd();
}
void AdCallingTest::ShowBackToMainMenuScreenAdd() {
    AdInitializer::ShowBackToMainMenuScreenAdd();
}
void AdCallingTest::ShowSelectionScreenEntredAd() {
    AdInitializer::ShowSelectionScreenEntredAd();
}
void AdCallingTest::ShowGameStartedAdd() {
    AdInitializer::ShowGameStartedAdd();
}

// ShowBanner and HideBanner both use the controller's banner view, so they work as a pair;
// HideBanner makes no direct call to AppLovin.
void AdCallingTest::ShowBanner() {
    AdInitializer::ShowBannerView();
}
void AdCallingTest::HideBanner() {
    AdInitializer::HideBannerView();
}

// The log line tells this direct route apart from the controller's own banner call when reading a
// test run.
void AdCallingTest::ShowApplovinBanner() {
    engine::Log::Info("Trying To Show Applovin Banner Directly");
    engine::adsdk::AppLovin::ShowAd(engine::adsdk::AppLovin::AD_POSITION_LEFT,
                                    engine::adsdk::AppLovin::AD_POSITION_TOP);
}

// A new handler needs an entry here besides its declaration, or it stays out of the method table.
ENGINE_REFLECT(AdCallingTest) {
    ENGINE_METHOD(ShowExitButtonMainMenuAd);
    ENGINE_METHOD(ShowExitButtonGameplayAd);
    ENGINE_METHOD(ShowAdmobIntestetial);
    ENGINE_METHOD(ShowUnityAds);
    ENGINE_METHOD(ShowChartboost);
    ENGINE_METHOD(ShowAppLovin);
    ENGINE_METHOD(ShowVungleAd);
    ENGINE_METHOD(ShowAdColony);
    ENGINE_METHOD(ShowStartButtonPressAdd);
    ENGINE_METHOD(ShowGamePlayStartAdd);
    ENGINE_METHOD(ShowGamePausedAdd);
    ENGINE_METHOD(ShowGameCompleteScreenAdd);
    ENGINE_METHOD(ShowGameFaillScreenAdd);
    ENGINE_METHOD(ShowBackToMainMenuScreenAdd);
    ENGINE_METHOD(ShowSelectionScreenEntredAd);
    ENGINE_METHOD(ShowGameStartedAdd);
    ENGINE_METHOD(ShowBanner);
    ENGINE_METHOD(HideBanner);
    ENGINE_METHOD(ShowApplovinBanner);
}

}  // namespace zunk
