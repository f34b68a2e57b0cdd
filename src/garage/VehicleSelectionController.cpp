/*
 * Lets the player step through the vehicles and stores the one chosen under the key
 * VehiclesController also uses, so both screens share one choice. VehicleIndex is the working
 * position: Start loads it, the browse buttons move it and VehicleDisplay turns it into what is
 * visible. Nothing is saved while browsing; PlayClick and NextClick save through StoreChoice,
 * which asks the vehicle's lock first.
 */
#include "garage/VehicleSelectionController.h"

#include <string>

#include "frame/Wallet.h"
#include "frame/ZUNKApplication.h"
#include "garage/Shown.h"
#include "garage/VehicleLockController.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Log.h"

namespace zunk {

int VehicleSelectionController::BIKEIndex = 0;

void VehicleSelectionController::Start() {
    VehicleIndex = engine::PlayerPrefs::GetInt(kChoiceKey, 0);
    ShowBalance();
    VehicleDisplay();
}

// Polled each frame, so a balance changed elsewhere shows up without a notification.
void VehicleSelectionController::Update() {
    ShowBalance();
}

void VehicleSelectionController::ShowBalance() {
    totalCoinsCount = Wallet::Balance(Wallet::kCoins);
    if (engine::Text* text = TotalCoins.get()) text->text = std::to_string(totalCoinsCount);
}

void VehicleSelectionController::PlayButtonClick() {
    PlaySound(sound, &SoundController::ButtonAudioSource);
}

// Exactly one index can match, so the others are hidden; a VehicleIndex outside the list matches
// none and hides them all. Empty slots are skipped but keep their number.
void VehicleSelectionController::VehicleDisplay() {
    for (int i = 0; i < count(); ++i) {
        engine::GameObject* vehicle = Vehicles[static_cast<std::size_t>(i)].get();
        if (!vehicle) continue;
        const bool shown = i == VehicleIndex;
        vehicle->SetActive(shown);
        // Without a stand the vehicle is still shown, at its own position.
        if (shown && VehicleTransform) vehicle->transform().SetPosition(VehicleTransform->position());
    }
}

// Stops at the last vehicle. With three vehicles, a press at 0 gives 1 and shows the back button;
// the next gives 2 and hides the forward button; a further press leaves 2.
void VehicleSelectionController::Nextclick() {
    if (VehicleIndex < count() - 1) ++VehicleIndex;
    if (VehicleIndex == count() - 1) SetShown(NextBtn, false);
    if (VehicleIndex >= 1) SetShown(PrevBtn, true);
    VehicleDisplay();
    PlayButtonClick();
}

// Mirror of Nextclick: stops at 0. With three vehicles, going from 2 to 1 brings the forward
// button back, and going from 1 to 0 hides the back button.
void VehicleSelectionController::PrevClick() {
    if (VehicleIndex >= 1) --VehicleIndex;
    if (VehicleIndex == 0) SetShown(PrevBtn, false);
    if (VehicleIndex < count() - 1) SetShown(NextBtn, true);
    PlayButtonClick();
    VehicleDisplay();
}

void VehicleSelectionController::StoreChoice() {
    // The range is tested before the slot is read, since indexing the vector outside its size is
    // undefined; the last test rejects an empty slot.
    if (VehicleIndex < 0 || VehicleIndex >= count() || !Vehicles[static_cast<std::size_t>(VehicleIndex)]) {
        engine::Log::Error("VehicleSelectionController: there is no vehicle " + std::to_string(VehicleIndex) +
                           "; the choice stays " + std::to_string(engine::PlayerPrefs::GetInt(kChoiceKey)));
        return;
    }
    engine::GameObject& vehicle = *Vehicles[static_cast<std::size_t>(VehicleIndex)];
    // This screen sells nothing, so a vehicle still to be bought is not given away here.
    if (auto* lock = vehicle.GetComponent<::zunk::VehicleLockController>()) {
        // Refreshes the flag from stored ownership before it is read, so a purchase made since the
        // vehicle was last enabled counts.
        lock->Unlock();
        if (lock->islocked) {
            engine::Log::Error("VehicleSelectionController: " + vehicle.name +
                               " is not owned; the choice stays " +
                               std::to_string(engine::PlayerPrefs::GetInt(kChoiceKey)));
            return;
        }
    }
    // Reached only by a vehicle that has no lock or is not locked.
    engine::PlayerPrefs::SetInt(kChoiceKey, VehicleIndex);
}

// The choice is stored before the panel and this object are switched off; a refused choice still
// closes the screen.
void VehicleSelectionController::PlayClick() {
    StoreChoice();
    PlayButtonClick();
    SetShown(VehicleSelection, false);
    gameObject().SetActive(false);
}

void VehicleSelectionController::BackToVehicleSelection() {
    SetShown(VehicleSelection, true);
    PlayButtonClick();
    VehicleDisplay();
}

// Saves before leaving the scene. The level selection loads even when StoreChoice refuses, and the
// earlier choice then stands.
void VehicleSelectionController::NextClick() {
    StoreChoice();
    ZUNKApplication::LoadLevel("LevelSelection");
}

void VehicleSelectionController::BackClick() {
    ZUNKApplication::LoadLevel("MainMenu");
}

void VehicleSelectionController::NoClick() {
    PlayButtonClick();
    SetShown(PurchaseDialog, false);
}

void VehicleSelectionController::OkClick() {
    PlayButtonClick();
    SetShown(NotCoinsDialog, false);
}

ENGINE_REFLECT(VehicleSelectionController) {
    ENGINE_FIELD(VehicleSelection);
    ENGINE_FIELD(BIKEIndex);
    ENGINE_FIELD(TotalCoins);
    ENGINE_FIELD(totalCoinsCount);
    ENGINE_FIELD(VehicleIndex);
    ENGINE_FIELD(VehicleTransform);
    ENGINE_FIELD(Vehicles);
    ENGINE_FIELD(SelectBtn);
    ENGINE_FIELD(PlayBtn);
    ENGINE_FIELD(vehiclePriceText);
    ENGINE_FIELD(LockIcon);
    ENGINE_FIELD(NextBtn);
    ENGINE_FIELD(PrevBtn);
    ENGINE_FIELD(PurchaseDialog);
    ENGINE_FIELD(NotCoinsDialog);
    ENGINE_FIELD(sound);
    ENGINE_METHOD(VehicleDisplay);
    ENGINE_METHOD(Nextclick);
    ENGINE_METHOD(PrevClick);
    ENGINE_METHOD(PlayClick);
    ENGINE_METHOD(BackToVehicleSelection);
    ENGINE_METHOD(NextClick);
    ENGINE_METHOD(BackClick);
    ENGINE_METHOD(NoClick);
    ENGINE_METHOD(OkClick);
    ENGINE_METHOD(VehicleLockController);
    ENGINE_METHOD(PurchaseHandler);
    ENGINE_METHOD(YesClick);
    // A static outlives the component instances, so it needs its own reset to 0.
    ENGINE_RESET([] { VehicleSelectionController::BIKEIndex = 0; });
}

}  // namespace zunk
