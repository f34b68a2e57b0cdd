#pragma once
#include <vector>

#include "platform/core/GameObject.h"

namespace zunk {

// The garage's tab bar in a main menu: the car tab button opens the car selection panel. Holds
// the menu's showroom cars, indexed by vehicle number.
class MainMenuGarage : public engine::Component {
    ENGINE_COMPONENT(MainMenuGarage, engine::Component)
public:
    std::vector<engine::Ref<engine::GameObject>> CarArr;
    engine::Ref<engine::GameObject> BlackOut;
    engine::Ref<engine::GameObject> CarSelectButton;
    engine::Ref<engine::GameObject> CarSelectController;
    int carNumber = 0;

    void Start() override;

    // Opens the car selection panel when `isCar`; the car tab can be pressed only while it is
    // closed. The garage has no tyre or colour tab, so the other two change nothing.
    void ButtonsSetting(bool isCar, bool isTyre, bool isColor);
    void CarSelectClick();
    // Back to the menu's own page: the car panel closes and its tab can be pressed again.
    void MenuTabClick();

    // The showroom car of vehicle `number`, or null.
    engine::GameObject* Car(int number) const;

private:
    void SetTabColor(engine::Color color);
};

}  // namespace zunk
