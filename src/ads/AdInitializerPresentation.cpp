/*
 * Takes an app event to an ad on screen. The settings draw a network for the event, the delay rule
 * may refuse it, and the network's show operation either shows an ad or reports a failure. A
 * failure is counted, and while the limit allows it the next network in the failure order is
 * tried, this time without the delay rule. The failure count, the time of the last attempt and the
 * pending next network are shared by all these steps, so the count has to be cleared before an
 * event's first network is asked.
 */
#include "ads/AdInitializer.h"

#include <optional>
#include <vector>

#include "ads/AdColonyAdHandler.h"
#include "ads/AdInitializerParts.h"
#include "ads/VungleAdHandler.h"
#include "platform/adsdk/AdMobInterstitial.h"
#include "platform/adsdk/AppLovin.h"
#include "platform/adsdk/UnityAds.h"
#include "platform/core/Time.h"
#include "platform/services/Log.h"

namespace zunk {

using adinitializer::Handler;
using engine::Log;
using engine::adsdk::AppLovin;
using engine::adsdk::UnityAds;

namespace {

// The failure order is walked as a loop, not as a recursion through the show operations, so a
// failure limit raised by name cannot exhaust the stack. While a walk runs, a failing network
// only leaves the next one here for the loop to show.
int failureWalkDepth = 0;
std::optional<AdvertisementType> failureWalkNext;

}  // namespace

void adinitializer::ResetFailureWalk() {
    failureWalkDepth = 0;
    failureWalkNext.reset();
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
    // Leaves before LastTime is touched, so an event that draws no ad does not use up the delay.
    if (type == AdvertisementType::NONE) {
        ShowAdWithAdEventUnconditionally(type);
        return;
    }
    Log::Info("showing any add");
    // Scaled game time, so the delay stands still while the game is paused.
    const float now = engine::Time::time();
    // With a delay of 30 and a last ad at 100, a call at 120 gives 20 and is refused with 10
    // seconds to wait, while one at 131 gives 31 and passes. Before any ad, a call at 12 gives 12
    // and is refused too.
    const float elapsed = LastTime == -1.0f ? now : now - LastTime;
    if (elapsed <= AD_SHOW_DELAY) {
        Log::Info("Cannot Show Ad This Time. Please Wait " + engine::FormatFloat(AD_SHOW_DELAY - elapsed) +
                  " (s)");
        return;
    }
    // Set before the network is asked: a network that then fails still starts the delay.
    LastTime = now;
    Log::Info("Time Difference Between Last Ad Call is " + engine::FormatFloat(elapsed) + " AD_SHOW_DELAY " +
              engine::FormatFloat(AD_SHOW_DELAY));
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
        // Neither shows anything or counts a failure, so a failure walk that arrives at one of
        // them stops.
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

    // The destructor also runs when a network throws. Without that the depth would stay above 0,
    // and later failures would only store a next network that no loop shows.
    struct Walk {
        Walk() { ++failureWalkDepth; }
        ~Walk() {
            --failureWalkDepth;
            failureWalkNext.reset();
        }
    } walk;
    while (failureWalkNext) {
        const AdvertisementType show = *failureWalkNext;
        // Emptied before the call, so the loop ends unless this network fails and stores another.
        // With the order Admob, UnityAd, Vungle, a failed Admob starts the loop with UnityAd; if
        // that fails it stores Vungle, returns here, and Vungle is shown next.
        failureWalkNext.reset();
        ShowAdWithAdEventUnconditionally(show);
    }
}

AdvertisementType AdInitializer::FindNextAdEventToShowOnAdEventFailure(AdvertisementType type) {
    AdvertisementHandler* handler = Handler();
    if (!handler) return AdvertisementType::Vungle;
    const std::vector<AdvertisementType>& order = handler->FailureStack;
    // The last entry leads back to the first: in an order of three, index 2 gives (2 + 1) % 3 = 0.
    // Only the first match counts, so a network listed twice is followed by the same one each
    // time.
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] == type) return order[(i + 1) % order.size()];
    // Reached when the order is empty or does not contain the type.
    return AdvertisementType::Vungle;
}

bool AdInitializer::IncrementAndTestFailure() {
    ++CurrentFailureIndex;
    Log::Info("Ads Failed Till Now " + std::to_string(CurrentFailureIndex));
    return CurrentFailureIndex < TotalFailuresToTest;
}

// Inside a running walk, true means only that the next network has been stored, not that it has
// been asked yet.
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
    // The overlay template is an instance field, so this class-wide operation needs a live
    // controller to read it from.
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
    // Writes to the log only; no analytics call is made here.
    Log::Info("Trying to Log Flurry Event " + name);
}

void AdInitializer::ShowAdmobIntestetial() {
    if (interstitial && interstitial->IsLoaded()) {
        interstitial->Show();
        return;
    }
    // Requested before the failure is handled, because the walk may go on through other networks
    // before control returns here.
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
    // The block covers FailureStep as well, so when the walk starts here a throw from a later
    // network also ends here. A throw from the SDK is not counted as a failure and no other
    // network is tried for it.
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
        // The ad just shown is used up, so the next one is asked for at once.
        AppLovin::PreloadInterstitial();
        return;
    }
    // When this call starts the walk, the preload comes after the whole walk; inside a running
    // walk it comes before the next network is asked.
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

}  // namespace zunk
