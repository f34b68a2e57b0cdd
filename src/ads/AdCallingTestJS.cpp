/*
 * Fills a component's method table with entries that run AdInitializerJS functions directly, so
 * the class needs no forwarding methods and holds no state.
 */
#include "ads/AdCallingTestJS.h"

#include "ads/AdInitializerJS.h"

namespace zunk {

// The first argument names the entry and the second is the function it runs; renaming a bridge
// function breaks the build only through the second.
ENGINE_REFLECT(AdCallingTestJS) {
    ENGINE_BOUND_METHOD(ShowStartButtonPressAdd, &AdInitializerJS::ShowStartButtonPressAdd);
    ENGINE_BOUND_METHOD(ShowGamePlayStartAdd, &AdInitializerJS::ShowGamePlayStartAdd);
    ENGINE_BOUND_METHOD(ShowGamePausedAdd, &AdInitializerJS::ShowGamePausedAdd);
    ENGINE_BOUND_METHOD(ShowGameCompleteScreenAdd, &AdInitializerJS::ShowGameCompleteScreenAdd);
    ENGINE_BOUND_METHOD(ShowGameFaillScreenAdd, &AdInitializerJS::ShowGameFaillScreenAdd);
    ENGINE_BOUND_METHOD(ShowBackToMainMenuScreenAdd, &AdInitializerJS::ShowBackToMainMenuScreenAdd);
    ENGINE_BOUND_METHOD(ShowSelectionScreenEntredAd, &AdInitializerJS::ShowSelectionScreenEntredAd);
    ENGINE_BOUND_METHOD(ShowGameStartedAdd, &AdInitializerJS::ShowGameStartedAdd);
}

}  // namespace zunk
