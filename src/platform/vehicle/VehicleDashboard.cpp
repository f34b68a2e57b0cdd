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
    Tell(leftIndicatorLamp.get(), car->leftIndicatorOn(), left_);
    Tell(rightIndicatorLamp.get(), car->rightIndicatorOn(), right_);
}

// A lamp keeps what it was told, so it is told again only when its state or the lamp changes: a
// by-name call per lamp and frame would cost more than the whole lamp.
void VehicleDashboard::Tell(GameObject* lamp, bool on, Told& told) {
    if (!lamp) return;
    if (told.lamp.get() == lamp && told.on == on) return;
    told = {lamp, on};
    lamp->SendMessage(on ? "TurnOn" : "TurnOff");
}

}  // namespace engine::vehicle
