/*
 * Switches the car tab between open (panel shown, button not pressable, black) and closed (panel
 * hidden, button pressable, white). Start and CarSelectClick open it, MenuTabClick closes it, and
 * all three go through ButtonsSetting. Object references left unset are skipped.
 */
#include "garage/MainMenuGarage.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace zunk {

void MainMenuGarage::Start() {
    ButtonsSetting(true, false, false);
    // Has to follow ButtonsSetting, which ends by painting the tab white whatever its arguments.
    SetTabColor(engine::Color::black());
}

void MainMenuGarage::ButtonsSetting(bool isCar, bool /*isTyre*/, bool /*isColor*/) {
    if (CarSelectController) CarSelectController->SetActive(isCar);
    if (CarSelectButton)
        if (auto* button = CarSelectButton->GetComponent<engine::Button>()) button->interactable = !isCar;
    SetTabColor(engine::Color::white());
}

void MainMenuGarage::CarSelectClick() {
    if (BlackOut) BlackOut->SetActive(true);
    ButtonsSetting(true, false, false);
    SetTabColor(engine::Color::black());
}

void MainMenuGarage::MenuTabClick() {
    ButtonsSetting(false, false, false);
}

engine::GameObject* MainMenuGarage::Car(int number) const {
    // The size is cast to int so that a negative number compares correctly. With 3 cars, 0 to 2
    // are valid; an unset slot also gives null.
    if (number < 0 || number >= static_cast<int>(CarArr.size())) return nullptr;
    return CarArr[static_cast<std::size_t>(number)].get();
}

void MainMenuGarage::SetTabColor(engine::Color color) {
    if (!CarSelectButton) return;
    if (auto* image = CarSelectButton->GetComponent<engine::Image>()) image->color = color;
}

ENGINE_REFLECT(MainMenuGarage) {
    ENGINE_FIELD(CarArr);
    ENGINE_FIELD(BlackOut);
    ENGINE_FIELD(CarSelectButton);
    ENGINE_FIELD(CarSelectController);
    ENGINE_FIELD(carNumber);
    ENGINE_METHOD(CarSelectClick);
    ENGINE_METHOD(MenuTabClick);
}

}  // namespace zunk
