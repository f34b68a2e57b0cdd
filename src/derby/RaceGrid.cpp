/*
 * Sets canControl on the CarController of each listed car: off through Hold, on when the component
 * is enabled. An empty reference is skipped, and a car without a controller costs a warning, not
 * the rest of the loop.
 */
#include "derby/RaceGrid.h"

#include "platform/services/Log.h"
#include "platform/vehicle/CarController.h"

namespace zunk {

ENGINE_REFLECT(RaceGrid) {
    ENGINE_FIELD(cars);
    ENGINE_METHOD(Hold);
}

void RaceGrid::SetDrive(bool on) {
    for (const auto& ref : cars) {
        engine::GameObject* car = ref.get();
        if (!car) continue;
        if (auto* controller = car->GetComponent<engine::vehicle::CarController>())
            controller->canControl = on;
        else
            engine::Log::Warning("RaceGrid on " + name() + ": " + car->name + " has no car controller");
    }
}

void RaceGrid::Hold() {
    SetDrive(false);
}

void RaceGrid::OnEnable() {
    SetDrive(true);
    engine::Log::Info("Race: " + std::to_string(cars.size()) + " opponents start");
}

}  // namespace zunk
