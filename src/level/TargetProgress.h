#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace zunk {

// The progress bar toward the current goal: how much of the way from where the player was when
// the goal was set has been covered, 0 to 100.
class TargetProgress : public engine::Component {
    ENGINE_COMPONENT(TargetProgress, engine::Component)
public:
    engine::Ref<engine::Transform> Target;
    // The player vehicle, taken from the vehicle package on first use.
    engine::Ref<engine::Transform> Source;
    float TotalDistance = 0.0f;       // m, from source to target when the target was set
    float CurrentDistance = 0.0f;     // m
    float ProgressPercentage = 0.0f;  // 0..100
    engine::Ref<engine::Slider> ProgressDisplay;
    engine::Ref<engine::Text> ProgressDisplayText;

    void Update() override;

    void ResetTarget(engine::Transform* t);
    void SetInitialDistance();
    engine::Transform* GetSource();
};

}  // namespace zunk
