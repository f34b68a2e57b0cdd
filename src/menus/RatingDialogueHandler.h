#pragma once
#include "menus/RatingDialogueType.h"
#include "platform/core/GameObject.h"

namespace zunk {

// The rating dialog's buttons. While the dialog exists the game runs in slow motion (time scale
// 0.1, or slower when a screen beneath slowed it more); a button gives back the scale the dialog
// found, and destruction by a scene change sets it to 1.
class RatingDialogueHandler : public engine::Component {
    ENGINE_COMPONENT(RatingDialogueHandler, engine::Component)
public:
    // Set by RatingSystem right after it creates the dialog.
    RatingDialogueType Type = RatingDialogueType::None;

    void Start() override;
    void OnDestroy() override;

    static constexpr float kDialogTimeScale = 0.1f;

    // The time scale given back and the dialog destroyed.
    void DoneRating();
    void RateButtonPressed();
    void NotNowButtonPressed();
    void RemindMeLatterButtonPressed();

private:
    bool done_ = false;
    float scaleFound_ = 1.0f;
};

}  // namespace zunk
