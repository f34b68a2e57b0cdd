/*
 * Turns a pick in the vehicle list into a stored vehicle number and a car on the menu's turntable.
 * VehicleSelect filters toggle events, then VehicleLockController stores an unlocked entry or
 * opens a dialog for a locked one; the two Refresh methods bring the list back in step afterwards.
 * The stored number is written from the entry's lock id but read as a child index, so the entries'
 * order must match their ids.
 */
#include "garage/VehicleContentHandler.h"

#include "frame/Wallet.h"
#include "garage/CarSelectionMenu.h"
#include "garage/LockController.h"
#include "platform/core/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Log.h"

namespace zunk {
namespace {

constexpr const char* kChoiceKey = "SelectedVehicleNum";

}  // namespace

void VehicleContentHandler::Start() {
    InitContent();
}

engine::Toggle* VehicleContentHandler::EntryToggle(int index) const {
    const auto& entries = transform().children();
    // The index may come straight from the store, so one outside the list gives null and callers
    // skip it.
    if (index < 0 || index >= static_cast<int>(entries.size())) return nullptr;
    return entries[static_cast<std::size_t>(index)]->gameObject().GetComponent<engine::Toggle>();
}

// Bringing the list to the stored choice is not a pick, so the toggles change without notifying.
void VehicleContentHandler::InitContent() {
    T = GetComponent<engine::RectTransform>();
    const int n = engine::PlayerPrefs::GetInt(kChoiceKey);
    const int count = static_cast<int>(transform().childCount());
    for (int i = 0; i < count; ++i) {
        engine::Toggle* toggle = EntryToggle(i);
        if (!toggle) continue;
        if (i == n) {
            if (!toggle->isOn) toggle->SetIsOnWithoutNotify(true);
            // Entry 3 gives (3 - 1.5) * -200 = -300.
            if (T) T->anchoredPosition.x = AnchoredXFor(n);
        } else {
            toggle->SetIsOnWithoutNotify(false);
        }
    }
}

void VehicleContentHandler::VehicleSelect(engine::Ref<engine::GameObject> obj) {
    if (!obj) return;
    // An object without a toggle passes as a pick.
    if (auto* toggle = obj->GetComponent<engine::Toggle>(); toggle && !toggle->isOn) return;
    VehicleLockController(obj);
}

void VehicleContentHandler::VehicleLockController(engine::Ref<engine::GameObject> obj) {
    CarSelectionMenu* menu = sMenu.get();
    auto* lock = obj ? obj->GetComponent<LockController>() : nullptr;
    if (!menu || !lock) {
        engine::Log::Error("VehicleContentHandler on " + name() + ": the entry " +
                           (obj ? obj->name : std::string("(none)")) +
                           (menu ? " has no LockController" : " has no CarSelectionMenu to report to"));
        return;
    }
    // Set before the lock is tested, so the menu already knows the entry and its list when a
    // dialog opens.
    menu->SelectedObj = obj;
    if (engine::Transform* parent = obj->transform().parent())
        menu->SelectedObjContent = &parent->gameObject();
    const int balance = Wallet::Balance(Wallet::kCoins);
    if (lock->isLock) {
        // A balance equal to the price is enough for the purchase dialog. Either way the stored
        // choice stays as it was.
        engine::GameObject* dialog =
            balance < lock->price ? menu->InsufficentDialogue.get() : menu->PurchaseDialogue.get();
        if (dialog) dialog->SetActive(true);
        return;
    }
    // Read before the new id overwrites it, or the car to take off the turntable would be lost.
    const int prev = engine::PlayerPrefs::GetInt(kChoiceKey);
    engine::PlayerPrefs::SetInt(kChoiceKey, lock->id);
    // Outside vehicle selection the choice is stored but the showroom is left alone.
    if (!menu->isVehicleSelection) return;
    engine::GameObject* previous = menu->ShowroomCar(prev);
    engine::GameObject* chosen = menu->ShowroomCar(lock->id);
    // Picking the current car again must not hide it.
    if (previous && previous != chosen && previous->activeSelf()) previous->SetActive(false);
    if (!chosen) return;
    // The turntable's angle carries over to the car that takes its place.
    const engine::Quaternion angle =
        previous ? previous->transform().rotation() : chosen->transform().rotation();
    menu->PutOnTurntable(*chosen);
    // Applied after PutOnTurntable so that the carried-over angle is the one that stays.
    chosen->transform().SetRotation(angle);
}

void VehicleContentHandler::RefreshAfterPurchase(engine::Ref<engine::GameObject> o) {
    auto* lock = o ? o->GetComponent<LockController>() : nullptr;
    if (!lock) return;
    engine::PlayerPrefs::SetInt(kChoiceKey, lock->id);
    // The choice is stored even without a menu, which is needed only for the turntable.
    if (CarSelectionMenu* menu = sMenu.get())
        menu->ShowOnlyOnTurntable(engine::PlayerPrefs::GetInt(kChoiceKey), false);
}

void VehicleContentHandler::RefreshIgnorePurchase() {
    // Without notifying, so VehicleSelect does not run and report a pick the player did not make.
    if (engine::Toggle* toggle = EntryToggle(engine::PlayerPrefs::GetInt(kChoiceKey));
        toggle && !toggle->isOn)
        toggle->SetIsOnWithoutNotify(true);
}

ENGINE_REFLECT(VehicleContentHandler) {
    ENGINE_FIELD(sMenu);
    ENGINE_FIELD(T);
    ENGINE_METHOD(VehicleSelect);
    ENGINE_METHOD(VehicleLockController);
}

}  // namespace zunk
