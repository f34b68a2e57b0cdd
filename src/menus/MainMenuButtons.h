#pragma once
#include <string>

#include "frame/ApplicationBrand.h"
#include "platform/core/GameObject.h"

namespace zunk {

// The main menu's buttons, and the rate-us dialog it offers now and then: on the 2nd, 4th, 7th,
// 10th... display of a main menu in a run, never the first.
class MainMenuButtons : public engine::Component {
    ENGINE_COMPONENT(MainMenuButtons, engine::Component)
public:
    // Looked up by the name "RateUsDialogue" when left unset.
    engine::Ref<engine::GameObject> RateusDialogue;
    ApplicationBrand Brand;

    void Start() override;

    // Whether the rate-us dialog shows on the main menu display counted before this one.
    static bool RateUsDueAfter(int displaysBefore);

    void CloseRateUs();
    void StartButtonPressed();
    // The garage first until a vehicle has ever been chosen.
    void LoadLevelSelectionScene();
    void LoadScene(std::string scene);
    void StoreButtonPressed();
    void ProductsPurchaseButtonPressed();
    void ShowGameCompleteAd();
    void MoreAppsButtonClick();
    void MoreAppsCBButtonClick();
    void RateUsButtonClick();
    void PrivacyPolicyButtonPress();
    void FBButtonClick();
    void TwitterButtonClick();
    void GPlusButtonClick();
};

}  // namespace zunk
