/*
 * Every frame, the distance from the active vehicle to this object drives the marker's scale,
 * local height, heading, metre label and the opacity of two canvas groups. Start must run first:
 * it turns the scale and height offsets into the absolute bounds that Update interpolates between.
 * Scale and height follow CurrentDistance, which is clamped to the range, while the label and the
 * fades follow RawDistance. The distance fade comes after the appearing step, so near the player
 * it has the last word on AlphaGroup.
 */
#include "level/DistanceBasedCheckpointPosition.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Time.h"
#include "platform/services/Log.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleManager.h"

namespace zunk {

ENGINE_REFLECT(DistanceBasedCheckpointPosition) {
    ENGINE_FIELD(MaximumDistance);
    ENGINE_FIELD(MinimumDistance);
    ENGINE_FIELD(MinScaleBy);
    ENGINE_FIELD(MaxScaleBy);
    ENGINE_FIELD(MinScale);
    ENGINE_FIELD(MaxScale);
    ENGINE_FIELD(ScaleValue);
    ENGINE_FIELD(CurrentDistance);
    ENGINE_FIELD(RawDistance);
    ENGINE_FIELD(RawDistanceDisplay);
    ENGINE_FIELD(MaxMoveYBy);
    ENGINE_FIELD(MinMoveYby);
    ENGINE_FIELD(MinY);
    ENGINE_FIELD(MaxY);
    ENGINE_FIELD(useMoveYBy);
    ENGINE_FIELD(IndicatorFadeStartDistance);
    ENGINE_FIELD(IndicatorFadeEndDistance);
    ENGINE_FIELD(IndicatorAlphaGroup);
    ENGINE_FIELD(FadeStartDistance);
    ENGINE_FIELD(FadeEndDistance);
    ENGINE_FIELD(AlphaGroup);
    ENGINE_FIELD(LookAtY);
    ENGINE_FIELD(Appeared);
}

namespace {

constexpr float kAppearPerSecond = 1.5f;  // opacity gained per second while appearing

}  // namespace

float DistanceBasedCheckpointPosition::MapBetweenRange(float OutputLow, float OutputHigh, float InputLow,
                                                       float InputHigh, float Input) {
    // An empty input range has no inside: the output is the end the input has reached.
    if (InputHigh == InputLow) return Input < InputLow ? OutputLow : OutputHigh;
    // Linear interpolation: 15 in 10..20 is halfway, so outputs 0..1 give 0.5, while 25
    // extrapolates to 1.5.
    return (OutputHigh - OutputLow) * ((Input - InputLow) / (InputHigh - InputLow)) + OutputLow;
}

void DistanceBasedCheckpointPosition::Start() {
    const float height = transform().localPosition().y;
    const float scale = transform().localScale().y;
    // The pose at this moment is the base, and bounds set earlier are overwritten. With the
    // default offsets, a marker at height 2 moves between 2 and 32.
    MinY = height + MinMoveYby;
    MaxY = height + MaxMoveYBy;
    MinScale = scale + MinScaleBy;
    MaxScale = scale + MaxScaleBy;
    if (IndicatorFadeStartDistance < IndicatorFadeEndDistance)
        engine::Log::Error("Indicator Fade End Distance Cannot Be Greater Than Indicator Fade End Distance");
    if (engine::CanvasGroup* group = AlphaGroup.get()) {
        group->alpha = 0.0f;
        Appeared = false;
    }
}

void DistanceBasedCheckpointPosition::Update() {
    const auto* car = engine::vehicle::VehicleManager::ActiveVehicle();
    if (!car) return;
    const engine::Vector3 player = car->transform().position();
    const float distance = glm::distance(player, transform().position());
    // A NaN or infinite distance would spread into scale and position, and casting it to an
    // integer for the label would be undefined.
    if (!std::isfinite(distance)) return;
    RawDistance = distance;
    // A range given the wrong way round still clamps between its two ends.
    CurrentDistance = std::clamp(RawDistance, std::min(MinimumDistance, MaximumDistance),
                                 std::max(MinimumDistance, MaximumDistance));

    engine::CanvasGroup* whole = AlphaGroup.get();
    if (!Appeared && whole) {
        const float alpha = whole->alpha + kAppearPerSecond * engine::Time::deltaTime();
        whole->alpha = alpha;
        if (alpha >= 1.0f) {
            whole->alpha = 1.0f;
            Appeared = true;
        }
    }

    // An initial scale of 1 with the default offsets gives bounds 1 and 11, so 60 m in 20..100
    // yields 6.
    ScaleValue = MapBetweenRange(MinScale, MaxScale, MinimumDistance, MaximumDistance, CurrentDistance);
    transform().SetLocalScale(engine::Vector3(ScaleValue));
    if (useMoveYBy) {
        engine::Vector3 local = transform().localPosition();
        local.y = MapBetweenRange(MinY, MaxY, MinimumDistance, MaximumDistance, CurrentDistance);
        transform().SetLocalPosition(local);
    }
    if (engine::Text* text = RawDistanceDisplay.get())
        text->text = std::to_string(static_cast<long long>(RawDistance)) + "m";
    // max holds the input at the end distance, so alpha stops at 0 instead of going negative: with
    // 20..100, 60 m gives 0.5 and 15 m gives 0.
    if (engine::CanvasGroup* part = IndicatorAlphaGroup.get();
        part && RawDistance < IndicatorFadeStartDistance)
        part->alpha = MapBetweenRange(0.0f, 1.0f, IndicatorFadeEndDistance, IndicatorFadeStartDistance,
                                      std::max(RawDistance, IndicatorFadeEndDistance));
    if (whole && RawDistance < FadeStartDistance)
        whole->alpha = MapBetweenRange(0.0f, 1.0f, FadeEndDistance, FadeStartDistance,
                                       std::max(RawDistance, FadeEndDistance));
    if (LookAtY) {
        // The look rotation would also tilt the marker towards a higher or lower car, so only its
        // heading is used and the earlier pitch and roll are put back.
        const engine::Vector3 kept = transform().eulerAngles();
        transform().SetRotation(engine::LookRotation(player - transform().position()));
        const float heading = transform().eulerAngles().y;
        transform().SetEulerAngles(engine::Vector3(kept.x, heading, kept.z));
    }
}

}  // namespace zunk
