#include "level/TopSpeedRecord.h"

#include <cmath>
#include <string>

#include "platform/prefs/PlayerPrefs.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleManager.h"

namespace zunk {

ENGINE_REFLECT(TopSpeedRecord) {
    ENGINE_FIELD(Display);
}

namespace {

constexpr const char* kTopSpeedKey = "TopSpeed";
// Far above any car; a speed past it is a broken read-out, not a record.
constexpr float kMaxRecordKmh = 10000.0f;

}  // namespace

void TopSpeedRecord::LateUpdate() {
    int top = engine::PlayerPrefs::GetInt(kTopSpeedKey, 0);
    if (const auto* car = engine::vehicle::VehicleManager::ActiveVehicle()) {
        const float speed = car->speed;
        if (std::isfinite(speed) && speed >= 0.0f && speed <= kMaxRecordKmh) {
            const int whole = static_cast<int>(speed);
            if (top < whole) {
                top = whole;
                engine::PlayerPrefs::SetInt(kTopSpeedKey, top);
            }
        }
    }
    if (engine::Text* text = Display.get()) text->text = std::to_string(top);
}

}  // namespace zunk
