/*
 * Runs the car selection panel: the car on the turntable, the coin display and the dialogs. The
 * chosen number is read from PlayerPrefs, and ShowOnlyOnTurntable turns it into one visible car
 * out of the garage's CarArr. YES, NO and OK answer the dialogs by having the content list refresh
 * itself and then closing them, while NextClick and BackClick leave for another level. Object
 * references are tested before use, so a menu with some of them unset still carries out the other
 * steps.
 */
#include "garage/CarSelectionMenu.h"

#include <string>

#include "frame/Wallet.h"
#include "frame/ZUNKApplication.h"
#include "garage/ContentHandler.h"
#include "garage/LockController.h"
#include "garage/MainMenuGarage.h"
#include "garage/VehicleController.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Log.h"

namespace zunk {
namespace {

constexpr const char* kChoiceKey = "SelectedVehicleNum";

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

ContentHandler* ListOf(const engine::Ref<engine::GameObject>& content) {
    return content ? content->GetComponent<ContentHandler>() : nullptr;
}

}  // namespace

void CarSelectionMenu::OnEnable() {
    // Comes before the black-out is shown: a fade that counts scaled time, as BlackOutFade does,
    // would make no progress at a time scale of zero.
    engine::Time::SetTimeScale(1.0f);
    isVehicleSelection = true;
    Show(BlackOut, true);
    Show(VehicleSelCamera, true);
    Show(VehicleSelection, true);
    // MyCode also turns the car to face as the turntable does. The call after it places the car
    // again without touching that rotation, and hides MMCamera.
    MyCode();
    NextClickVSelectGarage();
    ResetDialouges();
    ResetCoins();
}

// Reads the balance every frame, so a change made elsewhere shows up without any notification.
void CarSelectionMenu::Update() {
    ResetCoins();
}

void CarSelectionMenu::InitContent() {
    if (ContentHandler* list = ListOf(SelectedObjContent)) list->InitContent();
}

void CarSelectionMenu::MyCode() {
    InitContent();
    Show(VehicleSelCamera, true);
    const int carNum = engine::PlayerPrefs::GetInt(kChoiceKey);
    engine::Log::Info("What is carNum....:+" + std::to_string(carNum));
    ShowOnlyOnTurntable(carNum, true);
}

void CarSelectionMenu::NextClickVSelectGarage() {
    Show(BlackOut, true);
    Show(VehicleSelection, true);
    Show(MMCamera, false);
    isVehicleSelection = true;
    InitContent();
    Show(VehicleSelCamera, true);
    // Passing false sets the position again but keeps the car's present rotation.
    ShowOnlyOnTurntable(engine::PlayerPrefs::GetInt(kChoiceKey), false);
}

void CarSelectionMenu::ResetDialouges() {
    if (PurchaseDialogue && PurchaseDialogue->activeSelf()) PurchaseDialogue->SetActive(false);
    if (InsufficentDialogue && InsufficentDialogue->activeSelf()) InsufficentDialogue->SetActive(false);
}

void CarSelectionMenu::ResetCoins() {
    tCoins = Wallet::Balance(Wallet::kCoins);
    if (totalCoinsVehicleSelection) totalCoinsVehicleSelection->text = std::to_string(tCoins);
}

void CarSelectionMenu::ResetValues() {
    ResetCoins();
    ResetDialouges();
}

// A confirmation that bought nothing (a price the wallet no longer covers, a refused price)
// leaves the choice where it was, as a refusal does.
void CarSelectionMenu::YES() {
    // Nothing is bought here. Ownership is read from the lock on the picked entry, so the purchase
    // must already have been made for YES to see it.
    auto* lock = SelectedObj ? SelectedObj->GetComponent<LockController>() : nullptr;
    const bool owned = lock && lock->Purchased();
    if (ContentHandler* list = ListOf(SelectedObjContent)) {
        // Only an owned entry gets the purchase refresh; the refresh after it runs in both cases.
        if (owned) list->RefreshAfterPurchase(SelectedObj);
        list->RefreshIgnorePurchase();
    }
    ResetCoins();
    ResetDialouges();
}

void CarSelectionMenu::NO() {
    CloseWithoutPurchase();
}

void CarSelectionMenu::OK() {
    CloseWithoutPurchase();
}

// Shared by NO and OK. Neither spends anything, so unlike YES this leaves the coin count alone.
void CarSelectionMenu::CloseWithoutPurchase() {
    if (ContentHandler* list = ListOf(SelectedObjContent)) list->RefreshIgnorePurchase();
    ResetDialouges();
}

// Undoes the turntable: each car is shown again at the CarPosition and CarRotation its
// VehicleController holds, and `y` returns to 0 from the 1 that PutOnTurntable sets. A car without
// that component is shown but stays where it is.
void CarSelectionMenu::ResetCarForMM() {
    if (!mmGarage) return;
    for (const auto& car : mmGarage->CarArr) {
        if (!car) continue;
        car->SetActive(true);
        if (auto* looks = car->GetComponent<VehicleController>()) {
            car->transform().SetPosition(looks->CarPosition);
            car->transform().SetEulerAngles(looks->CarRotation);
            looks->y = 0.0f;
        }
    }
}

void CarSelectionMenu::NextClick() {
    ZUNKApplication::LoadLevel("GamePlay");
}

void CarSelectionMenu::BackClick() {
    ZUNKApplication::LoadLevel("MainMenu");
}

engine::GameObject* CarSelectionMenu::ShowroomCar(int number) const {
    return mmGarage ? mmGarage->Car(number) : nullptr;
}

// Leaves the rotation to the caller; ShowOnlyOnTurntable sets it afterwards when asked to.
void CarSelectionMenu::PutOnTurntable(engine::GameObject& car) const {
    car.SetActive(true);
    if (auto* looks = car.GetComponent<VehicleController>()) looks->y = 1.0f;
    if (vehicleSelTransforn) car.transform().SetPosition(vehicleSelTransforn->position());
}

void CarSelectionMenu::ShowOnlyOnTurntable(int number, bool faceTurntable) const {
    if (!mmGarage) return;
    // When there is no car for the number this is null and matches no entry, so every car is
    // hidden and the turntable stays empty.
    engine::GameObject* chosen = ShowroomCar(number);
    for (const auto& car : mmGarage->CarArr)
        if (car && car.get() != chosen) car->SetActive(false);
    if (!chosen) return;
    PutOnTurntable(*chosen);
    if (faceTurntable && vehicleSelTransforn)
        chosen->transform().SetRotation(vehicleSelTransforn->rotation());
}

ENGINE_REFLECT(CarSelectionMenu) {
    ENGINE_FIELD(totalCoinsVehicleSelection);
    ENGINE_FIELD(PurchaseDialogue);
    ENGINE_FIELD(InsufficentDialogue);
    ENGINE_FIELD(SelectedObj);
    ENGINE_FIELD(SelectedObjContent);
    ENGINE_FIELD(BlackOut);
    ENGINE_FIELD(VehicleSelection);
    ENGINE_FIELD(mmGarage);
    ENGINE_FIELD(vehicleSelTransforn);
    ENGINE_FIELD(VehicleSelCamera);
    ENGINE_FIELD(MMCamera);
    ENGINE_FIELD(isVehicleSelection);
    ENGINE_FIELD(tCoins);
    ENGINE_METHOD(MyCode);
    ENGINE_METHOD(NextClickVSelectGarage);
    ENGINE_METHOD(ResetDialouges);
    ENGINE_METHOD(ResetCoins);
    ENGINE_METHOD(ResetValues);
    ENGINE_METHOD(YES);
    ENGINE_METHOD(NO);
    ENGINE_METHOD(OK);
    ENGINE_METHOD(ResetCarForMM);
    ENGINE_METHOD(NextClick);
    ENGINE_METHOD(BackClick);
}

}  // namespace zunk
