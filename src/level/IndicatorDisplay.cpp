/*
 * Colours a lamp image each frame from two inputs: the state last set through TurnOn or TurnOff,
 * and the active vehicle's indicator timer.
 */
#include "level/IndicatorDisplay.h"

#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleManager.h"

namespace zunk {

ENGINE_REFLECT(IndicatorDisplay) {
    ENGINE_FIELD(OnColor);
    ENGINE_FIELD(OffColor);
    ENGINE_FIELD(isOn);
    ENGINE_FIELD(toggle);
    ENGINE_FIELD(Display);
    ENGINE_METHOD(TurnOn);
    ENGINE_METHOD(TurnOff);
}

namespace {

constexpr float kLitPartOfCycleS = 0.5f;

}  // namespace

void IndicatorDisplay::Start() {
    Display = GetComponent<engine::Image>();
}

void IndicatorDisplay::TurnOn() {
    isOn = true;
}

void IndicatorDisplay::TurnOff() {
    isOn = false;
}

void IndicatorDisplay::Update() {
    const auto* car = engine::vehicle::VehicleManager::ActiveVehicle();
    engine::Image* lamp = Display.get();
    if (!car || !lamp) return;
    // While isOn holds, a timer of 0.3 gives OnColor and 0.5 already gives OffColor; with isOn
    // false the timer does not matter.
    lamp->color = isOn && car->indicatorTimer < kLitPartOfCycleS ? OnColor : OffColor;
}

}  // namespace zunk
