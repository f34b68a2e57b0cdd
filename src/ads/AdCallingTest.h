#pragma once
#include "platform/core/GameObject.h"

namespace zunk {

// Test-scene buttons that call every ad operation of the controller directly.
class AdCallingTest : public engine::Component {
    ENGINE_COMPONENT(AdCallingTest, engine::Component)
public:
    void ShowExitButtonMainMenuAd();
    void ShowExitButtonGameplayAd();
    void ShowAdmobIntestetial();
    void ShowUnityAds();
    void ShowChartboost();
    void ShowAppLovin();
    void ShowVungleAd();
    void ShowAdColony();

    void ShowStartButtonPressAdd();
    void ShowGamePlayStartAdd();
    void ShowGamePausedAdd();
    void ShowGameCompleteScreenAdd();
    void ShowGameFaillScreenAdd();
    void ShowBackToMainMenuScreenAdd();
    void ShowSelectionScreenEntredAd();
    void ShowGameStartedAdd();

    void ShowBanner();
    void HideBanner();
    // The AppLovin banner at the top left, bypassing the controller.
    void ShowApplovinBanner();
};

}  // namespace zunk
