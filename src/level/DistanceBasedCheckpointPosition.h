#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace zunk {

// The floating marker over a checkpoint. With the player's distance it grows, rises and turns to
// face the player; it fades in when it appears and out as the player closes in, and a part of it
// (IndicatorAlphaGroup) fades out sooner.
class DistanceBasedCheckpointPosition : public engine::Component {
    ENGINE_COMPONENT(DistanceBasedCheckpointPosition, engine::Component)
public:
    float MaximumDistance = 100.0f;  // m: the range over which the marker changes
    float MinimumDistance = 20.0f;   // m
    float MinScaleBy = 0.0f;         // added to the initial vertical scale: MinScale, MaxScale
    float MaxScaleBy = 10.0f;
    float MinScale = 0.0f;
    float MaxScale = 0.0f;
    float ScaleValue = 0.0f;       // the current uniform scale
    float CurrentDistance = 0.0f;  // m, clamped to the range
    float RawDistance = 0.0f;      // m
    engine::Ref<engine::Text> RawDistanceDisplay;
    float MaxMoveYBy = 30.0f;  // m, added to the initial local height: MinY, MaxY
    float MinMoveYby = 0.0f;
    float MinY = 0.0f;
    float MaxY = 0.0f;
    bool useMoveYBy = true;
    float IndicatorFadeStartDistance = 100.0f;  // m
    float IndicatorFadeEndDistance = 20.0f;
    engine::Ref<engine::CanvasGroup> IndicatorAlphaGroup;
    float FadeStartDistance = 20.0f;  // m
    float FadeEndDistance = 10.0f;
    engine::Ref<engine::CanvasGroup> AlphaGroup;
    bool LookAtY = true;
    bool Appeared = false;

    void Start() override;
    void Update() override;

    // Input's place between InputLow and InputHigh, carried onto OutputLow..OutputHigh (not clamped).
    static float MapBetweenRange(float OutputLow, float OutputHigh, float InputLow, float InputHigh,
                                 float Input);
};

}  // namespace zunk
