/*
 * Shows or hides a coin offer depending on whether a rewarded Unity ad can be shown, and starts
 * that video on request. LateUpdate keeps CanShow and the UI object in step, while Start only
 * checks the wiring and logs a warning.
 */
#include "ads/WatchVideoGetCoins.h"

#include "ads/AdInitializer.h"
#include "platform/services/Log.h"

namespace zunk {

void WatchVideoGetCoins::Start() {
    // Hiding the object that carries this component (or one above it) would stop the checks
    // that show it again.
    if (engine::GameObject* offer = UI.get()) {
        // The walk starts at this object's own transform and climbs to the root, so it finds the
        // UI as this object or as an ancestor.
        for (const engine::Transform* t = &transform(); t; t = t->parent()) {
            if (&t->gameObject() == offer) {
                engine::Log::Warning(
                    "WatchVideoGetCoins on " + gameObject().name +
                    ": its UI contains the component itself; once hidden it cannot come back");
                break;
            }
        }
    }
}

void WatchVideoGetCoins::LateUpdate() {
    engine::GameObject* offer = UI.get();
    if (!offer) return;
    CanShow = AdInitializer::CanShowUnityAdIncentivized();
    // SetActive is called only on a change, not every frame.
    if (offer->activeSelf() != CanShow) offer->SetActive(CanShow);
}

void WatchVideoGetCoins::WatchVideoAndGetCoins() {
    AdInitializer::ShowUnityAdIncentivizedGetCoins();
}

ENGINE_REFLECT(WatchVideoGetCoins) {
    ENGINE_FIELD(UI);
    ENGINE_FIELD(CanShow);
    ENGINE_METHOD(WatchVideoAndGetCoins);
}

}  // namespace zunk
