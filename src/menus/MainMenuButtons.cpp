/*
 * Turns the main menu's button presses into scene loads through ZUNKApplication or into named
 * calls on the ad controller, and decides at start whether to offer the rate-us dialog. The
 * display count is kept in ZUNKApplication rather than in this component, so it carries over when
 * the menu is loaded again. The ways to the store and to the purchase screen first store this
 * scene's name as the one to go back to.
 */
#include "menus/MainMenuButtons.h"

#include "frame/ZUNKApplication.h"
#include "frame/ZUNKSettings.h"
#include "menus/AdControllerCall.h"
#include "platform/prefs/PlayerPrefs.h"

namespace zunk {
namespace {

constexpr const char* kThisScene = "MainMenu_TB";

}  // namespace

bool MainMenuButtons::RateUsDueAfter(int displaysBefore) {
    // The first test keeps out 0, which the remainder test would let through. Counts of 1, 3, 6
    // and 9 give true; 2, 4 and 5 give false.
    return displaysBefore >= 1 && (displaysBefore == 1 || displaysBefore % 3 == 0);
}

void MainMenuButtons::Start() {
    if (!RateusDialogue) RateusDialogue = engine::GameObject::Find("RateUsDialogue");
    // The ad controller's selected brand is the settings record's own.
    Brand = ZUNKSettings::getBrand();
    // Hidden first, so a dialog left active in the scene shows only when it is due.
    CloseRateUs();
    // The rule wants the count from before this display. Raising it first would turn the first
    // display's 0 into 1 and show the dialog at once.
    const int displaysBefore = ZUNKApplication::MainMenuDisplayCount;
    if (RateUsDueAfter(displaysBefore) && RateusDialogue) RateusDialogue->SetActive(true);
    ZUNKApplication::MainMenuDisplayCount = displaysBefore + 1;
}

void MainMenuButtons::CloseRateUs() {
    if (RateusDialogue) RateusDialogue->SetActive(false);
}

void MainMenuButtons::StartButtonPressed() {
    CallAdController("ShowStartButtonPressAdd");
    ZUNKApplication::LoadLevel("LevelSelection");
}

void MainMenuButtons::LoadLevelSelectionScene() {
    // Only the key's presence counts, so a stored vehicle number of 0 also leads to level
    // selection.
    ZUNKApplication::LoadLevel(engine::PlayerPrefs::HasKey("SelectedVehicleNum") ? "LevelSelection"
                                                                                 : "CarSelection");
}

void MainMenuButtons::LoadScene(std::string scene) {
    // Stored for whatever scene is asked for, not just the store.
    engine::PlayerPrefs::SetString("StoreBackScene", kThisScene);
    ZUNKApplication::LoadLevel(std::move(scene));
}

void MainMenuButtons::StoreButtonPressed() {
    LoadScene("Store");
}

void MainMenuButtons::ProductsPurchaseButtonPressed() {
    // A key of its own, so a visit to the purchase screen leaves the store's back scene as it was.
    engine::PlayerPrefs::SetString("ProductBackScene", kThisScene);
    ZUNKApplication::LoadLevel("ProductPurchase");
}

void MainMenuButtons::ShowGameCompleteAd() {
    CallAdController("ShowGameCompleteScreenAdd");
}

void MainMenuButtons::MoreAppsButtonClick() {
    CallAdController("MoreAppsButtonPress");
}

void MainMenuButtons::MoreAppsCBButtonClick() {
    CallAdController("ShowCBMoreApps");
}

void MainMenuButtons::RateUsButtonClick() {
    CallAdController("RateUsButtonPress");
}

void MainMenuButtons::PrivacyPolicyButtonPress() {
    CallAdController("PrivacyPolicyButtonPress");
}

void MainMenuButtons::FBButtonClick() {
    CallAdController("FBButtonClick");
}

void MainMenuButtons::TwitterButtonClick() {
    CallAdController("TwitterButtonClick");
}

void MainMenuButtons::GPlusButtonClick() {
    CallAdController("GPlusButtonClick");
}

ENGINE_REFLECT(MainMenuButtons) {
    ENGINE_FIELD(RateusDialogue);
    ENGINE_METHOD(CloseRateUs);
    ENGINE_METHOD(StartButtonPressed);
    ENGINE_METHOD(LoadLevelSelectionScene);
    ENGINE_METHOD(LoadScene);
    ENGINE_METHOD(StoreButtonPressed);
    ENGINE_METHOD(ProductsPurchaseButtonPressed);
    ENGINE_METHOD(ShowGameCompleteAd);
    ENGINE_METHOD(MoreAppsButtonClick);
    ENGINE_METHOD(MoreAppsCBButtonClick);
    ENGINE_METHOD(RateUsButtonClick);
    ENGINE_METHOD(PrivacyPolicyButtonPress);
    ENGINE_METHOD(FBButtonClick);
    ENGINE_METHOD(TwitterButtonClick);
    ENGINE_METHOD(GPlusButtonClick);
}

}  // namespace zunk
