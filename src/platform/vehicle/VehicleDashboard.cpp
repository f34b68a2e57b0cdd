#include "platform/vehicle/VehicleDashboard.h"

#include "platform/core/GameObject.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleManager.h"

namespace engine::vehicle {

ENGINE_REFLECT(VehicleDashboard) {
    ENGINE_FIELD(leftIndicatorLamp);
    ENGINE_FIELD(rightIndicatorLamp);
}

void VehicleDashboard::Update() {
    const CarController* car = VehicleManager::ActiveVehicle();
    if (!car) return;
    if (GameObject* lamp = leftIndicatorLamp.get())
        lamp->SendMessage(car->leftIndicatorOn() ? "TurnOn" : "TurnOff");
    if (GameObject* lamp = rightIndicatorLamp.get())
        lamp->SendMessage(car->rightIndicatorOn() ? "TurnOn" : "TurnOff");
}

}  // namespace engine::vehicle
