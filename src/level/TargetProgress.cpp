/*
 * Turns the distance between the player's vehicle and a goal into a percentage every frame.
 * SetInitialDistance measures the baseline, which needs both ends to exist, and Update divides the
 * present distance by it. While either end is missing, Update leaves the numbers and the display
 * as they were.
 */
#include "level/TargetProgress.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleManager.h"

namespace zunk {

ENGINE_REFLECT(TargetProgress) {
    ENGINE_FIELD(Target);
    ENGINE_FIELD(Source);
    ENGINE_FIELD(TotalDistance);
    ENGINE_FIELD(CurrentDistance);
    ENGINE_FIELD(ProgressPercentage);
    ENGINE_FIELD(ProgressDisplay);
    ENGINE_FIELD(ProgressDisplayText);
    ENGINE_METHOD(SetInitialDistance);
}

namespace {

// A goal set where the player already stood counts as reached until the player leaves it.
float Percentage(float current, float total) {
    // Written as a negation so that a NaN total lands here too.
    if (!(total > 0.0f)) return current > 0.0f ? 0.0f : 100.0f;
    // With a total of 200 m, 50 m left gives 75; backing off to 250 m gives -25, which is clamped
    // to 0.
    const float percent = 100.0f - current / total * 100.0f;
    // clamp would let a NaN through, and Update casts the result to int.
    return std::isnan(percent) ? 0.0f : std::clamp(percent, 0.0f, 100.0f);
}

}  // namespace

engine::Transform* TargetProgress::GetSource() {
    if (!Source) {
        if (engine::vehicle::CarController* car = engine::vehicle::VehicleManager::ActiveVehicle()) {
            Source = &car->transform();
            // A goal set before there was a vehicle could not be measured then, so its baseline is
            // taken now.
            SetInitialDistance();
        }
    }
    return Source.get();
}

void TargetProgress::SetInitialDistance() {
    const engine::Transform* source = Source.get();
    const engine::Transform* target = Target.get();
    if (source && target) TotalDistance = glm::distance(source->position(), target->position());
}

void TargetProgress::ResetTarget(engine::Transform* t) {
    Target = t;
    SetInitialDistance();
}

void TargetProgress::Update() {
    const engine::Transform* source = GetSource();
    const engine::Transform* target = Target.get();
    if (!source || !target) return;
    CurrentDistance = glm::distance(source->position(), target->position());
    ProgressPercentage = Percentage(CurrentDistance, TotalDistance);
    if (engine::Slider* bar = ProgressDisplay.get()) bar->value = ProgressPercentage;
    if (engine::Text* text = ProgressDisplayText.get())
        text->text = std::to_string(static_cast<int>(ProgressPercentage)) + "%";
}

}  // namespace zunk
