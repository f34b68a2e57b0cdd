/*
 * Integrates the active vehicle's speed into a kilometre total and shows it on a six-digit dial.
 * Update asks GetSource each frame; when that first finds a vehicle, the vehicle's name fixes the
 * storage key, the saved total is loaded and the repeating AutoSave begins. AddDistanceFromSpeed
 * then adds the frame's share, with totalDistance and carriedKm_ together forming the running sum.
 */
#include "level/DistanceTraveled.h"

#include <charconv>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Log.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleManager.h"

namespace zunk {

ENGINE_REFLECT(DistanceTraveled) {
    ENGINE_FIELD(totalDistance);
    ENGINE_FIELD(AutoSaveInterval);
    ENGINE_FIELD(Prefix);
    ENGINE_FIELD(Source);
    ENGINE_FIELD(Display);
    ENGINE_METHOD(AddDistanceFromSpeed);
    ENGINE_METHOD(AutoSave);
}

namespace {

constexpr const char* kKeySuffix = "TotalDistanceTravelled";
// Six digits with leading zeros, as the dial has; a total past them shows every digit.
constexpr double kMaxShownKm = 1e15;

// Fractions are dropped, so 123.9 shows as 000123. The cap keeps the cast within long long, and a
// NaN fails the > 0 test and shows as zeros.
std::string SixDigits(float km) {
    const double whole = std::floor(std::min(static_cast<double>(km), kMaxShownKm));
    // Shown every frame: to_chars, not a printf.
    char digits[24];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, static_cast<long long>(whole > 0.0 ? whole : 0.0)).ptr;
    const std::size_t length = static_cast<std::size_t>(end - digits);
    std::string text(length < 6 ? 6 - length : 0, '0');
    text.append(digits, length);
    return text;
}

}  // namespace

engine::Transform* DistanceTraveled::GetSource() {
    // Returning here once bound keeps later frames from loading the stored total over the driven
    // one and from stacking more AutoSave repeats.
    if (Source) return Source.get();
    engine::vehicle::CarController* car = engine::vehicle::VehicleManager::ActiveVehicle();
    if (!car) return nullptr;
    Source = &car->transform();
    Prefix = car->gameObject().name;
    const std::string key = Prefix + kKeySuffix;
    const float stored = engine::PlayerPrefs::GetFloat(key, 0.0f);
    if (std::isfinite(stored) && stored >= 0.0f) {
        totalDistance = stored;
    } else {
        engine::Log::Error("DistanceTraveled: the stored " + key + " " + engine::FormatFloat(stored) +
                           " is not a distance; the odometer starts from 0");
        totalDistance = 0.0f;
    }
    carriedKm_ = 0.0;
    engine::Log::Info("Geting Saved Distance" + engine::FormatFloat(totalDistance));
    InvokeRepeating("AutoSave", AutoSaveInterval, AutoSaveInterval);
    return Source.get();
}

void DistanceTraveled::Update() {
    if (!GetSource()) return;
    const auto* car = engine::vehicle::VehicleManager::ActiveVehicle();
    if (!car) return;
    AddDistanceFromSpeed(car->speed);
}

void DistanceTraveled::AddDistanceFromSpeed(float speed) {
    // A broken read-out (negative, NaN, infinite) adds nothing rather than spoiling the total.
    if (std::isfinite(speed) && speed > 0.0f) {
        // At 90 km/h a 0.02 s frame adds 0.0005 km, but near 50000 km a float moves in steps of
        // about 0.004, so the total would stand still without the carried remainder.
        const double exact = static_cast<double>(totalDistance) + carriedKm_ +
                             static_cast<double>(engine::Time::deltaTime()) / 60.0 / 60.0 * speed;
        totalDistance = static_cast<float>(exact);
        carriedKm_ = exact - static_cast<double>(totalDistance);
    }
    if (engine::Text* text = Display.get()) text->text = SixDigits(totalDistance);
}

void DistanceTraveled::AutoSave() {
    engine::PlayerPrefs::SetFloat(Prefix + kKeySuffix, totalDistance);
}

}  // namespace zunk
