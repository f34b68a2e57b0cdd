#include "ads/VungleAdHandler.h"

#include <string>
#include <vector>

#include "ads/LogText.h"
#include "frame/ZUNKSettings.h"
#include "platform/adsdk/Vungle.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"

namespace zunk {
namespace {

using engine::adsdk::Vungle;

struct Subscription {
    int initialized = 0;
    int started = 0;
    int finished = 0;
    int playable = 0;
    bool active = false;
};
Subscription subscription;

void Unsubscribe() {
    if (!subscription.active) return;
    Vungle::OnInitializeEvent.RemoveListener(subscription.initialized);
    Vungle::OnAdStartedEvent.RemoveListener(subscription.started);
    Vungle::OnAdFinishedEvent.RemoveListener(subscription.finished);
    Vungle::AdPlayableEvent.RemoveListener(subscription.playable);
    subscription = Subscription{};
}

}  // namespace

void VungleAdHandler::Initialize() {
    const std::string appId = ZUNKSettings::getVUNGLE_APP_ID_ANDROID();
    engine::Log::Info("Register Vungle Android ID  With " + engine::QuoteForLog(appId));
    engine::Log::Info("Register Vungle iOS ID  With " +
                      engine::QuoteForLog(ZUNKSettings::getVUNGLE_APP_ID_IOS()));

    Unsubscribe();
    subscription.active = true;
    subscription.started = Vungle::OnAdStartedEvent.AddListener([](std::string placement) {
        engine::Log::Info("Ad " + engine::QuoteForLog(placement) +
                          " is starting!  Pause your game  animation or sound here.");
    });
    subscription.finished = Vungle::OnAdFinishedEvent.AddListener(
        [](std::string placement, engine::adsdk::AdFinishedEventArgs args) {
            engine::Log::Info("Ad finixxxshed - placementID " + engine::QuoteForLog(placement) +
                              ", was call to action clicked:" + BoolText(args.WasCallToActionClicked) +
                              ", is completed view:" + BoolText(args.IsCompletedView));
        });
    subscription.playable = Vungle::AdPlayableEvent.AddListener([](std::string placement, bool playable) {
        engine::Log::Info("Ad's playable state has been changed! placementID " +
                          engine::QuoteForLog(placement) + ". Now: " + BoolText(playable));
    });
    subscription.initialized =
        Vungle::OnInitializeEvent.AddListener([] { engine::Log::Info("SDK initialized"); });

    // The simulated SDK caches the placements it is told about at start.
    Vungle::Init(appId, {ZUNKSettings::getVUNGLE_PLACEMENT_REFERENCE_ID_ANDROID()});
}

bool VungleAdHandler::HasCachedAd() {
    const std::string placement = ZUNKSettings::getVUNGLE_PLACEMENT_REFERENCE_ID_ANDROID();
    engine::Log::Info("Testing Cached Ad With Placement Reference Android ID: " +
                      engine::QuoteForLog(placement));
    engine::Log::Info("Testing Cached Ad With Placement Reference iOS ID: " +
                      ZUNKSettings::getVUNGLE_PLACEMENT_REFERENCE_ID_IOS());
    return Vungle::IsAdvertAvailable(placement);
}

void VungleAdHandler::ShowVideoAd() {
    Vungle::PlayAd(Vungle::PlayOptions{}, ZUNKSettings::getVUNGLE_PLACEMENT_REFERENCE_ID_ANDROID());
}

void VungleAdHandler::ShowVideoAdIncentivized() {}

void VungleAdHandler::ShowVideoAdCustomized() {}

void VungleAdHandler::ResetClassState() {
    Unsubscribe();
}

ENGINE_REFLECT(VungleAdHandler) {
    ENGINE_METHOD(Initialize);
    ENGINE_METHOD(HasCachedAd);
    ENGINE_METHOD(ShowVideoAd);
    ENGINE_METHOD(ShowVideoAdIncentivized);
    ENGINE_METHOD(ShowVideoAdCustomized);
    ENGINE_RESET(&VungleAdHandler::ResetClassState);
}

}  // namespace zunk
