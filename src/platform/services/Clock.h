#pragma once
#include "platform/services/DateTime.h"

namespace engine {

// The local date and time the game sees. Tests and scenarios set it; once set it runs on
// with the game's unscaled time, so a scripted "wait 2" moves it two seconds. Main thread only.
class Clock {
public:
    // The overridden time, else the system's local time.
    static DateTime Now();

    static void Set(DateTime now);
    // Called by the engine every frame; moves an overridden clock only.
    static void Tick(double unscaledSeconds);
    // Jumps forward (or back, when negative). On the system clock this starts an override
    // at the current local time plus the amount.
    static void Advance(double seconds);
    static void ClearOverride();
    static bool IsOverridden();

    static void ResetForTests() { ClearOverride(); }
};

}  // namespace engine
