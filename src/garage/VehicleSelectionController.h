#pragma once
#include <vector>

#include "menus/SoundController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace zunk {

// The simpler vehicle screen: browses the vehicles without wrap-around, shows the chosen one on
// its stand and stores it; no prices, no purchase.
class VehicleSelectionController : public engine::Component {
    ENGINE_COMPONENT(VehicleSelectionController, engine::Component)
public:
    static constexpr const char* kChoiceKey = "SelectedVehicleNum";

    engine::Ref<engine::GameObject> VehicleSelection;  // the selection panel
    static int BIKEIndex;
    engine::Ref<engine::Text> TotalCoins;
    int totalCoinsCount = 0;
    int VehicleIndex = 0;
    engine::Ref<engine::Transform> VehicleTransform;  // the stand
    std::vector<engine::Ref<engine::GameObject>> Vehicles;
    engine::Ref<engine::GameObject> SelectBtn;
    engine::Ref<engine::GameObject> PlayBtn;
    engine::Ref<engine::Text> vehiclePriceText;
    engine::Ref<engine::GameObject> LockIcon;
    engine::Ref<engine::GameObject> NextBtn;
    engine::Ref<engine::GameObject> PrevBtn;
    engine::Ref<engine::GameObject> PurchaseDialog;
    engine::Ref<engine::GameObject> NotCoinsDialog;
    engine::Ref<SoundController> sound;

    void Start() override;
    void Update() override;

    void VehicleDisplay();
    void Nextclick();
    void PrevClick();
    void PlayClick();
    void BackToVehicleSelection();
    void NextClick();
    void BackClick();
    void NoClick();
    void OkClick();
    // The screen has no purchase: these do nothing.
    void VehicleLockController(int) {}
    void PurchaseHandler() {}
    void YesClick() {}

private:
    int count() const { return static_cast<int>(Vehicles.size()); }
    void ShowBalance();
    void PlayButtonClick();
    // Stores the vehicle shown when the player owns it; else logs and keeps the stored choice.
    void StoreChoice();
};

}  // namespace zunk
