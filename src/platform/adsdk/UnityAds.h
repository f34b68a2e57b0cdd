#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/adsdk/AdSdkTypes.h"
#include "platform/core/Reflection.h"

namespace engine::adsdk {

// What a Unity Ads show reports back.
struct ShowOptions {
    std::function<void(ShowResult)> resultCallback;
};

// Unity Ads: two placements, the default (skippable) video and the rewarded video. After
// Initialize each placement loads on its own and reloads after every show; a placement whose
// server has nothing retries every max(load delay, 1 s) until it fills. A video left to play
// ends with the sandbox's outcome for "unityad"; closed early by its button it is Skipped; with
// the outcome Failed it never appears. Results arrive on the main thread in a later frame.
class UnityAds {
    ENGINE_CLASS(UnityAds)
public:
    static constexpr const char* kDefaultPlacement = "video";
    static constexpr const char* kRewardedVideoPlacement = "rewardedVideo";

    // Never blocks. An empty game id is refused with a logged error.
    static void Initialize(std::string gameId, bool testMode = false);
    static bool isInitialized();
    static const std::string& gameId();

    // Not initialised, an unknown placement, nothing loaded or a video on screen: false. An
    // empty id is the default placement.
    static bool IsReady();
    static bool IsReady(std::string_view placementId);

    // Not ready: a logged warning and a Failed result, so a caller always hears exactly one.
    static void Show();
    static void Show(std::string_view placementId);
    static void Show(std::string_view placementId, ShowOptions options);
    static bool isShowing();

    // Process-start state: not initialised, placements empty, pending results dropped.
    static void Reset();
};

}  // namespace engine::adsdk
