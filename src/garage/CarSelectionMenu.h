#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace zunk {

class MainMenuGarage;

// The car selection panel of a main menu: it puts the chosen showroom car on the turntable in
// front of its camera, shows the balance, and runs the purchase and insufficient-coins dialogs
// that a pick of a locked entry opens.
class CarSelectionMenu : public engine::Component {
    ENGINE_COMPONENT(CarSelectionMenu, engine::Component)
public:
    engine::Ref<engine::Text> totalCoinsVehicleSelection;
    engine::Ref<engine::GameObject> PurchaseDialogue;
    engine::Ref<engine::GameObject> InsufficentDialogue;
    engine::Ref<engine::GameObject> SelectedObj;         // the entry last picked
    engine::Ref<engine::GameObject> SelectedObjContent;  // the list holding it (with a ContentHandler)
    engine::Ref<engine::GameObject> BlackOut;
    engine::Ref<engine::GameObject> VehicleSelection;
    engine::Ref<MainMenuGarage> mmGarage;
    engine::Ref<engine::Transform> vehicleSelTransforn;  // the turntable
    engine::Ref<engine::GameObject> VehicleSelCamera;
    engine::Ref<engine::GameObject> MMCamera;
    // Set once the panel has been opened; before that a pick only stores the choice.
    bool isVehicleSelection = false;
    int tCoins = 0;

    void OnEnable() override;
    void Update() override;

    void MyCode();
    void NextClickVSelectGarage();
    void ResetDialouges();
    void ResetCoins();
    void ResetValues();
    void YES();
    void NO();
    void OK();
    void ResetCarForMM();
    void NextClick();
    void BackClick();

    // The showroom car of vehicle `number`, or null.
    engine::GameObject* ShowroomCar(int number) const;
    // Moves `car` onto the turntable and sets it turning.
    void PutOnTurntable(engine::GameObject& car) const;
    // Shows only car `number`, on the turntable (also turned as the turntable faces when
    // `faceTurntable`); the others are hidden.
    void ShowOnlyOnTurntable(int number, bool faceTurntable) const;

private:
    void InitContent();
    void CloseWithoutPurchase();
};

}  // namespace zunk
