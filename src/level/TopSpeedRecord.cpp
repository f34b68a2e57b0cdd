/*
 * Compares the active vehicle's speed with the stored record after each frame's updates, writes a
 * higher one back and shows the result. The record is cached and read again only when the store's
 * revision has moved.
 */
#include "level/TopSpeedRecord.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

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
    if (!topRead_ || engine::PlayerPrefs::Revision() != topRevision_) {
        top_ = engine::PlayerPrefs::GetInt(kTopSpeedKey, 0);
        topRevision_ = engine::PlayerPrefs::Revision();
        topRead_ = true;
    }
    int top = top_;
    if (const auto* car = engine::vehicle::VehicleManager::ActiveVehicle()) {
        const float speed = car->speed;
        // Checked before the cast, since converting a NaN or an out-of-range float to int is
        // undefined.
        if (std::isfinite(speed) && speed >= 0.0f && speed <= kMaxRecordKmh) {
            // The fraction is dropped: 120.9 counts as 120 and does not beat a record of 120.
            const int whole = static_cast<int>(speed);
            if (top < whole) {
                top = whole;
                engine::PlayerPrefs::SetInt(kTopSpeedKey, top);
                top_ = top;
                // Taken after the write, so that this write does not itself cause a re-read next
                // frame.
                topRevision_ = engine::PlayerPrefs::Revision();
            }
        }
    }
    if (engine::Text* text = Display.get()) {
        // to_chars adds no terminator, so the view's length comes from the returned end pointer.
        char digits[16];
        const std::string_view shown(
            digits,
            static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, top).ptr - digits));
        // Most frames show the record already shown.
        if (text->text != shown) text->text = shown;
    }
}

}  // namespace zunk
