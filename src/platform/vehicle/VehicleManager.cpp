/*
 * Keeps one static reference to a car and tests it on each read instead of clearing it when the
 * car is switched off. A car that is disabled and later enabled is therefore active again without
 * being registered anew.
 */
#include "platform/vehicle/VehicleManager.h"

#include "platform/core/GameObject.h"
#include "platform/vehicle/CarController.h"

namespace engine::vehicle {

Ref<CarController> VehicleManager::activeVehicle;

ENGINE_REFLECT(VehicleManager) {
    ENGINE_FIELD(activeVehicle);
    ENGINE_METHOD(HasActiveVehicle);
    ENGINE_METHOD(ClearActiveVehicle);
    ENGINE_RESET(&VehicleManager::ResetClassState);
}

CarController* VehicleManager::ActiveVehicle() {
    CarController* car = activeVehicle.get();
    return car && car->isActiveAndEnabled() ? car : nullptr;
}

void VehicleManager::SetActiveVehicle(CarController* car) {
    activeVehicle = Ref<CarController>(car);
}

void VehicleManager::ResetClassState() {
    activeVehicle.reset();
}

}  // namespace engine::vehicle
