#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Reflection.h"
#include "platform/ui/Event.h"

namespace engine::adsdk {

struct AdFinishedEventArgs {
    bool IsCompletedView = false;
    bool WasCallToActionClicked = false;
    double TimeWatched = 0.0;  // unscaled seconds on screen
};

// Vungle: videos by placement. Placements named at Init (and any later passed to LoadAd) are
// cached on their own: each loads after the sandbox's load delay, reloads after it is played,
// and retries every max(load delay, 1 s) while the server has nothing. AdPlayableEvent reports
// every change of a placement's availability. Playing sends OnAdStartedEvent, then, when the
// overlay goes away, OnAdFinishedEvent (completed when the video ran to its end with the
// outcome Finished; not completed when skipped by its button or the outcome says so). With the
// outcome Failed the video does not appear and only the unfinished OnAdFinishedEvent is sent.
// Every event runs on the main thread in a later frame.
class Vungle {
    ENGINE_CLASS(Vungle)
public:
    using PlayOptions = std::map<std::string, std::string>;

    // Never blocks; OnInitializeEvent follows. An empty app id is refused with a logged error.
    static void Init(std::string appId, std::vector<std::string> placements = {});
    static bool IsInitialized();
    static const std::string& appId();

    // Adds the placement to the cached ones (or loads it again when nothing is cached).
    static void LoadAd(std::string placementId);
    static bool IsAdvertAvailable(std::string_view placementId);
    // Nothing available: a logged warning and an unfinished OnAdFinishedEvent.
    static void PlayAd(std::string placementId);
    static void PlayAd(const PlayOptions& options, std::string placementId);

    static Event<> OnInitializeEvent;
    static Event<std::string> OnAdStartedEvent;
    static Event<std::string, AdFinishedEventArgs> OnAdFinishedEvent;
    static Event<std::string, bool> AdPlayableEvent;

    // Process-start state: not initialised, no placements, no listeners, pending events dropped.
    static void Reset();
};

}  // namespace engine::adsdk
