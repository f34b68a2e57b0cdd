/*
 * Plays Unity Ads rewarded videos for three kinds of caller: one that pays coins, one that only
 * logs the outcome, and one that reports to a callback. Each show method first asks
 * CanShowUnityAdIncentivized and does nothing with the SDK while the placement is not ready. The
 * outcome arrives later as a ShowResult, and a reward depends on Finished alone.
 */
#include "ads/AdInitializer.h"

#include <utility>

#include "frame/Wallet.h"
#include "platform/adsdk/UnityAds.h"
#include "platform/services/Log.h"

namespace zunk {

using engine::Log;
using engine::adsdk::ShowResult;
using engine::adsdk::UnityAds;

// ---- rewarded video ----

bool AdInitializer::CanShowUnityAdIncentivized() {
    return UnityAds::IsReady(kRewardedPlacement);
}

void AdInitializer::ShowUnityAdIncentivizedGetCoins() {
    if (!CanShowUnityAdIncentivized()) return;
    UnityAds::Show(kRewardedPlacement, engine::adsdk::ShowOptions{&HandleShowResultGetCoins});
}

void AdInitializer::HandleShowResultGetCoins(ShowResult result) {
    // Skipped and Failed pay nothing; they go straight on to the logging.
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
    // Calling an empty std::function throws, so a no-op stands in for both calls below.
    if (!onVideoPlayed) onVideoPlayed = [](bool) {};
    if (!CanShowUnityAdIncentivized()) {
        onVideoPlayed(false);
        return;
    }
    // The lambda owns the callback because the parameter is gone once this method returns.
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

}  // namespace zunk
