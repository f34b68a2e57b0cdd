#pragma once
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"

namespace engine::vehicle {

class CarController;

// The scene's active player vehicle: the car the read-outs, dashboard and camera follow.
class VehicleManager {
    ENGINE_CLASS(VehicleManager)
public:
    // The registered car while it is live (active and enabled); null when none is registered,
    // once it is destroyed, and while it is switched off.
    static CarController* ActiveVehicle();
    static bool HasActiveVehicle() { return ActiveVehicle() != nullptr; }
    // Null clears it.
    static void SetActiveVehicle(CarController* car);
    static void ClearActiveVehicle() { SetActiveVehicle(nullptr); }

    // The registration itself, settable by name from a car's object name.
    static Ref<CarController> activeVehicle;

    static void ResetClassState();
};

}  // namespace engine::vehicle
