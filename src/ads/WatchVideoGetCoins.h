#pragma once

#include "platform/core/GameObject.h"

namespace zunk {

// Offers a rewarded video for coins only while one is ready: after every frame's updates the
// offer (UI) is shown exactly when Unity Ads has the rewarded video ready.
class WatchVideoGetCoins : public engine::Component {
    ENGINE_COMPONENT(WatchVideoGetCoins, engine::Component)
public:
    engine::Ref<engine::GameObject> UI;
    bool CanShow = false;

    void Start() override;
    void LateUpdate() override;

    // The offer's button handler: plays the video that pays the coins; nothing when none is ready.
    void WatchVideoAndGetCoins();
};

}  // namespace zunk
