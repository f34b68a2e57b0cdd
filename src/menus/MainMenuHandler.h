#pragma once
#include "platform/core/GameObject.h"

namespace zunk {

// Shows the game-start ad on the main menu as soon as the ad controller is ready, asking once a
// second until it is.
class MainMenuHandler : public engine::Component {
    ENGINE_COMPONENT(MainMenuHandler, engine::Component)
public:
    static constexpr float kPollSeconds = 1.0f;

    void Start() override;
    void TestIconAdShow();
    void LoadAdsTestSceneWithLoadingScreen();
};

}  // namespace zunk
