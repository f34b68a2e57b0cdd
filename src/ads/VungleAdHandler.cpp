/*
 * Connects the game to the Vungle SDK using the ids from ZUNKSettings. Initialize subscribes
 * listeners that only write log lines and then starts the SDK. HasCachedAd and ShowVideoAd name
 * the same Android placement, so the answer of the first applies to the video the second asks for.
 * The subscriptions share one group at file scope, which lets a repeated Initialize or the class
 * reset drop them together.
 */
#include "ads/VungleAdHandler.h"

#include <string>
#include <vector>

#include "ads/LogText.h"
#include "frame/ZUNKSettings.h"
#include "platform/adsdk/Vungle.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"
#include "platform/ui/ListenerGroup.h"

namespace zunk {
namespace {

using engine::adsdk::Vungle;

engine::ListenerGroup listeners;

}  // namespace

void VungleAdHandler::Initialize() {
    const std::string appId = ZUNKSettings::getVUNGLE_APP_ID_ANDROID();
    engine::Log::Info("Register Vungle Android ID  With " + engine::QuoteForLog(appId));
    // The iOS id is only logged; the SDK is started with the Android id.
    engine::Log::Info("Register Vungle iOS ID  With " +
                      engine::QuoteForLog(ZUNKSettings::getVUNGLE_APP_ID_IOS()));

    // Without this, a second Initialize would log each event twice.
    listeners.Clear();
    // The message is only text for the log; this listener does not pause the game.
    listeners.Add(Vungle::OnAdStartedEvent, [](std::string placement) {
        engine::Log::Info("Ad " + engine::QuoteForLog(placement) +
                          " is starting!  Pause your game  animation or sound here.");
    });
    listeners.Add(
        Vungle::OnAdFinishedEvent, [](std::string placement, engine::adsdk::AdFinishedEventArgs args) {
            // The completed-view result goes no further than the log, so no reward is paid from
            // here.
            engine::Log::Info("Ad finixxxshed - placementID " + engine::QuoteForLog(placement) +
                              ", was call to action clicked:" + BoolText(args.WasCallToActionClicked) +
                              ", is completed view:" + BoolText(args.IsCompletedView));
        });
    listeners.Add(Vungle::AdPlayableEvent, [](std::string placement, bool playable) {
        engine::Log::Info("Ad's playable state has been changed! placementID " +
                          engine::QuoteForLog(placement) + ". Now: " + BoolText(playable));
    });
    // Subscribed before Init runs, so an event raised during that call is not missed.
    listeners.Add(Vungle::OnInitializeEvent, [] { engine::Log::Info("SDK initialized"); });

    // The simulated SDK caches the placements it is told about at start.
    Vungle::Init(appId, {ZUNKSettings::getVUNGLE_PLACEMENT_REFERENCE_ID_ANDROID()});
}

// Each call writes two log lines, so asking every frame would flood the log. Only the Android
// placement decides the result.
bool VungleAdHandler::HasCachedAd() {
    const std::string placement = ZUNKSettings::getVUNGLE_PLACEMENT_REFERENCE_ID_ANDROID();
    engine::Log::Info("Testing Cached Ad With Placement Reference Android ID: " +
                      engine::QuoteForLog(placement));
    engine::Log::Info("Testing Cached Ad With Placement Reference iOS ID: " +
                      ZUNKSettings::getVUNGLE_PLACEMENT_REFERENCE_ID_IOS());
    return Vungle::IsAdvertAvailable(placement);
}

// Availability is not checked here; a caller that needs to know has to ask HasCachedAd first.
void VungleAdHandler::ShowVideoAd() {
    Vungle::PlayAd(Vungle::PlayOptions{}, ZUNKSettings::getVUNGLE_PLACEMENT_REFERENCE_ID_ANDROID());
}

void VungleAdHandler::ShowVideoAdIncentivized() {}

void VungleAdHandler::ShowVideoAdCustomized() {}

void VungleAdHandler::ResetClassState() {
    // This detaches the log listeners but does not shut down the SDK.
    listeners.Clear();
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
