#pragma once
#include <functional>

#include "platform/core/Reflection.h"

namespace engine::adsdk {

// Google AdMob's SDK entry point. Ads load only once it is initialised; a load asked before
// fails (logged as a warning) with a failed-to-load notification.
class MobileAds {
    ENGINE_CLASS(MobileAds)
public:
    // Never blocks: the SDK counts as initialised at once and `onInitialized` runs in the next
    // frame. Initialising again is harmless (the callback still runs once).
    static void Initialize(std::function<void()> onInitialized = {});
    static bool IsInitialized();

    // Process-start state: not initialised, pending completions dropped.
    static void Reset();
};

}  // namespace engine::adsdk
