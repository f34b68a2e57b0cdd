/*
 * Runs the garage: browsing, locks, specification bars and buying all work from SelectedVehicle. A
 * browse button changes that number and calls ShowVehicles, which activates the matching vehicle
 * and passes it to VehiclesLockController for the buttons and to VehicleSpecifications for the
 * bars. Showing an unlocked vehicle already saves it as the choice, so there is no separate
 * confirm step. The balance is read again each frame, while the lock component does the actual
 * sale.
 */
#include "garage/VehiclesController.h"

#include <string>

#include "frame/Wallet.h"
#include "frame/ZUNKApplication.h"
#include "garage/Shown.h"
#include "garage/VehicleLockController.h"
#include "garage/VehicleSpecifications.h"
#include "platform/core/Runtime.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Log.h"

namespace zunk {
namespace {

// A bar not assigned in the scene is skipped, so a garage may show only some of the values.
void SetBar(const engine::Ref<engine::Slider>& bar, float value) {
    if (engine::Slider* slider = bar.get()) slider->SetValue(value);
}

}  // namespace

void VehiclesController::Awake() {
    // A target set in the scene wins; the search runs only when there is none.
    if (!Target) Target = engine::FindObjectOfType<SmoothTarget>();
}

void VehiclesController::Start() {
    // The stored number is kept even when it is no vehicle: ShowVehicles then matches nothing, and
    // the browse buttons bring it back into range.
    SelectedVehicle = engine::PlayerPrefs::GetInt(kChoiceKey, 0);
    if (!Shows(SelectedVehicle))
        engine::Log::Error("VehiclesController: stored \"" + std::string(kChoiceKey) + "\" " +
                           std::to_string(SelectedVehicle) + " is not one of the " + std::to_string(count()) +
                           " vehicles; none is shown until the player browses");
    ShowVehicles();
}

void VehiclesController::Update() {
    ReadBalance();
}

// loggedBalance_ starts empty, which differs from every number, so the first reading is logged
// even when it is 0.
void VehiclesController::ReadBalance() {
    TotalCoins = Wallet::Balance(Wallet::kCoins);
    // Logged when it changes: the log file keeps every line, a line a frame would bury the rest.
    if (loggedBalance_ != TotalCoins) {
        engine::Log::Info("TotalCoins areeeeeeeeee " + std::to_string(TotalCoins));
        loggedBalance_ = TotalCoins;
    }
    if (engine::Text* text = totalCoinsText.get()) text->text = std::to_string(TotalCoins);
}

void VehiclesController::PlayClick() {
    PlaySound(sounds, &SoundController::ButtonAudioSource);
}

// Callers must accept null, which means either no such vehicle or a vehicle without a lock; only
// the second is logged here.
VehicleLockController* VehiclesController::LockOf(int i) const {
    if (!Shows(i)) return nullptr;
    // The leading ::zunk:: names the component type explicitly, as the type and this class's
    // methods have similar or equal names.
    auto* lock = Vehicles[static_cast<std::size_t>(i)]->GetComponent<::zunk::VehicleLockController>();
    if (!lock)
        engine::Log::Error("VehiclesController: vehicle " + std::to_string(i) + " (" +
                           Vehicles[static_cast<std::size_t>(i)]->name +
                           ") has no VehicleLockController; it counts as owned");
    return lock;
}

// Both browse buttons stay visible because browsing wraps and has no end. Call this after each
// change of SelectedVehicle, or the old vehicle stays on show.
void VehiclesController::ShowVehicles() {
    SetShown(NextBtn, true);
    SetShown(PrevBtn, true);
    for (int i = 0; i < count(); ++i) {
        engine::GameObject* vehicle = Vehicles[static_cast<std::size_t>(i)].get();
        if (!vehicle) continue;
        if (i == SelectedVehicle) {
            VehiclesLockController(i);
            vehicle->SetActive(true);
            VehicleSpecifications(i);
        } else {
            vehicle->SetActive(false);
        }
    }
}

// Switches the screen between its locked and owned states. Besides the display it writes the
// stored choice, so calling it for an unlocked vehicle has a lasting effect.
void VehiclesController::VehiclesLockController(int i) {
    if (!Shows(i)) {
        engine::Log::Error("VehiclesController: there is no vehicle " + std::to_string(i) + " to show");
        return;
    }
    const ::zunk::VehicleLockController* lock = LockOf(i);
    // A missing lock gives false here, so the price text below reads lock->price only when lock is
    // not null.
    const bool locked = lock && lock->islocked;
    SetShown(LockIcon, locked);
    SetShown(CarMenu, !locked);
    SetShown(PurchaseButton, locked);
    if (engine::Text* price = VehiclePrice.get())
        price->text = locked ? "Buy For " + std::to_string(lock->price) : "Select";
    // Saves SelectedVehicle, not i, so the two must be equal, as they are in the calls from this
    // class. A locked vehicle is never saved: browsing past it leaves the last owned one as the
    // choice.
    if (!locked) engine::PlayerPrefs::SetInt(kChoiceKey, SelectedVehicle);
}

void VehiclesController::VehicleSpecifications(int i) {
    if (!Shows(i)) return;
    // The method hides the component type of the same name, so the type needs its ::zunk:: prefix.
    const auto* specs = Vehicles[static_cast<std::size_t>(i)]->GetComponent<::zunk::VehicleSpecifications>();
    if (!specs) {
        engine::Log::Error("VehiclesController: vehicle " + std::to_string(i) + " (" +
                           Vehicles[static_cast<std::size_t>(i)]->name +
                           ") has no VehicleSpecifications; the bars keep their values");
        return;
    }
    SetBar(Power, specs->Power);
    SetBar(Speed, specs->Speed);
    SetBar(Acceleration, specs->Acceleration);
    SetBar(Nos, specs->Nos);
    SetBar(Brakes, specs->Brakes);
    if (engine::Text* drive = DriveTrain.get()) drive->text = specs->DriveTerrain;
    if (engine::Text* name = Name.get()) name->text = specs->Name;
}

// With four vehicles, 1 goes to 2 and 3 wraps to 0; a stored 9 also goes to 0.
void VehiclesController::NextVehicle() {
    PlayClick();
    // From a stored number that is no vehicle, browsing starts at the first.
    SelectedVehicle = SelectedVehicle >= 0 && SelectedVehicle < count() - 1 ? SelectedVehicle + 1 : 0;
    ShowVehicles();
}

void VehiclesController::PreviousVehicle() {
    PlayClick();
    // With four vehicles, 2 goes to 1 and 0 wraps to 3; a stored 9 also goes to 3. An empty list
    // gives -1, which Shows rejects.
    SelectedVehicle = SelectedVehicle > 0 && SelectedVehicle < count() ? SelectedVehicle - 1 : count() - 1;
    ShowVehicles();
}

// For an owned vehicle the press only plays the click, since showing it has already stored it.
void VehiclesController::SelectOrBuy() {
    PlayClick();
    const ::zunk::VehicleLockController* lock = LockOf(SelectedVehicle);
    if (lock && lock->islocked) PurchaseVehicle();
}

void VehiclesController::PurchaseVehicle() {
    if (!Shows(SelectedVehicle)) {
        engine::Log::Error("VehiclesController: no vehicle is shown (" + std::to_string(SelectedVehicle) +
                           "); nothing is bought");
        return;
    }
    ::zunk::VehicleLockController* lock = LockOf(SelectedVehicle);
    // An owned vehicle costs nothing more, and is no reason for the not-enough-coins dialog.
    if (!lock || !lock->islocked) {
        // Refreshes the buttons and stores the choice without touching the wallet.
        VehiclesLockController(SelectedVehicle);
        return;
    }
    // This is the last reading, not a fresh one; it only decides early whether to show the dialog.
    // Purchase makes the binding check.
    const int balance = TotalCoins;
    SetShown(BlackOut, true);
    // A balance equal to the price is enough: 500 coins buy a vehicle at 500, 499 open the dialog.
    if (balance < lock->price) {
        SetShown(NotEnoughCoinsDialog, true);
        return;
    }
    if (!lock->Purchase()) {
        // The store may hold less than this frame's reading; a bad price was logged.
        if (Wallet::Balance(Wallet::kCoins) < lock->price) SetShown(NotEnoughCoinsDialog, true);
        return;
    }
    // Purchase has cleared islocked, so this swaps the price for "Select" and saves the new
    // vehicle as the choice.
    VehiclesLockController(SelectedVehicle);
    // Shows the reduced balance at once instead of at the next Update.
    ReadBalance();
}

void VehiclesController::Ok_NotEnoughCoins() {
    PlayClick();
    SetShown(NotEnoughCoinsDialog, false);
}

void VehiclesController::BackBtnPressed() {
    ZUNKApplication::LoadLevel("MainMenu_TB");
}

void VehiclesController::NextBtnPressed() {
    ZUNKApplication::LoadLevel("LevelSelection");
}

ENGINE_REFLECT(VehiclesController) {
    ENGINE_FIELD(Vehicles);
    ENGINE_FIELD(LockIcon);
    ENGINE_FIELD(VehiclePrice);
    ENGINE_FIELD(CarMenu);
    ENGINE_FIELD(PurchaseButton);
    ENGINE_FIELD(NotEnoughCoinsDialog);
    ENGINE_FIELD(BlackOut);
    ENGINE_FIELD(SelectedVehicle);
    ENGINE_FIELD(Speed);
    ENGINE_FIELD(Brakes);
    ENGINE_FIELD(Acceleration);
    ENGINE_FIELD(Power);
    ENGINE_FIELD(Nos);
    ENGINE_FIELD(DriveTrain);
    ENGINE_FIELD(Name);
    ENGINE_FIELD(Target);
    ENGINE_FIELD(TotalCoins);
    ENGINE_FIELD(NextBtn);
    ENGINE_FIELD(PrevBtn);
    ENGINE_FIELD(totalCoinsText);
    ENGINE_FIELD(sounds);
    ENGINE_METHOD(ShowVehicles);
    ENGINE_METHOD(VehiclesLockController);
    ENGINE_METHOD(VehicleSpecifications);
    ENGINE_METHOD(NextVehicle);
    ENGINE_METHOD(PreviousVehicle);
    ENGINE_METHOD(SelectOrBuy);
    ENGINE_METHOD(PurchaseVehicle);
    ENGINE_METHOD(Ok_NotEnoughCoins);
    ENGINE_METHOD(BackBtnPressed);
    ENGINE_METHOD(NextBtnPressed);
}

}  // namespace zunk
