#pragma once
#include "platform/core/Reflection.h"

namespace zunk {

// The Vungle adapter: initialise, ask for a cached video, play it. It holds no ad state of its
// own; availability is asked of the SDK every time. Ids come from ZUNKSettings.
class VungleAdHandler {
    ENGINE_CLASS(VungleAdHandler)
public:
    // Initialises Vungle with the Android app id and placement and subscribes to its events
    // (log lines only). Running it again replaces the subscription.
    static void Initialize();
    static bool HasCachedAd();
    static void ShowVideoAd();
    static void ShowVideoAdIncentivized();
    static void ShowVideoAdCustomized();

    static void ResetClassState();
};

}  // namespace zunk
