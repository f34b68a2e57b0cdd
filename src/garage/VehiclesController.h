#pragma once
#include <optional>
#include <vector>

#include "menus/SoundController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "presentation/SmoothTarget.h"

namespace zunk {

class VehicleLockController;

// The garage screen: one vehicle shown at a time, browsed with wrap-around; an owned vehicle
// shown is the stored choice ("SelectedVehicleNum"), a locked one shows its price and is bought
// with one press of the buy/select button.
class VehiclesController : public engine::Component {
    ENGINE_COMPONENT(VehiclesController, engine::Component)
public:
    static constexpr const char* kChoiceKey = "SelectedVehicleNum";

    std::vector<engine::Ref<engine::GameObject>> Vehicles;  // index: the vehicle number
    engine::Ref<engine::GameObject> LockIcon;
    engine::Ref<engine::Text> VehiclePrice;          // "Buy For N" or "Select"
    engine::Ref<engine::GameObject> CarMenu;         // shown with an owned vehicle
    engine::Ref<engine::GameObject> PurchaseButton;  // shown with a locked vehicle
    engine::Ref<engine::GameObject> NotEnoughCoinsDialog;
    engine::Ref<engine::GameObject> BlackOut;
    int SelectedVehicle = 0;
    engine::Ref<engine::Slider> Speed;
    engine::Ref<engine::Slider> Brakes;
    engine::Ref<engine::Slider> Acceleration;
    engine::Ref<engine::Slider> Power;
    engine::Ref<engine::Slider> Nos;
    engine::Ref<engine::Text> DriveTrain;
    engine::Ref<engine::Text> Name;  // optional
    engine::Ref<SmoothTarget> Target;
    int TotalCoins = 0;
    engine::Ref<engine::GameObject> NextBtn;
    engine::Ref<engine::GameObject> PrevBtn;
    engine::Ref<engine::Text> totalCoinsText;
    engine::Ref<SoundController> sounds;

    void Awake() override;
    void Start() override;
    void Update() override;

    void ShowVehicles();
    void VehiclesLockController(int i);
    void VehicleSpecifications(int i);
    void NextVehicle();
    void PreviousVehicle();
    void SelectOrBuy();
    void PurchaseVehicle();
    void Ok_NotEnoughCoins();
    void BackBtnPressed();
    void NextBtnPressed();

private:
    int count() const { return static_cast<int>(Vehicles.size()); }
    bool Shows(int i) const { return i >= 0 && i < count() && Vehicles[static_cast<std::size_t>(i)]; }
    // The lock of vehicle i; null, with an error, when it has none.
    ::zunk::VehicleLockController* LockOf(int i) const;
    void ReadBalance();
    void PlayClick();
    std::optional<int> loggedBalance_;
};

}  // namespace zunk
