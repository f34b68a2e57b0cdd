#pragma once
#include "menus/RatingDialogueType.h"
#include "platform/core/GameObject.h"

namespace zunk {

// The rating dialog's buttons. While the dialog exists the game runs in slow motion (time scale
// 0.1); every way out, destruction by a scene change included, sets it back to 1.
class RatingDialogueHandler : public engine::Component {
    ENGINE_COMPONENT(RatingDialogueHandler, engine::Component)
public:
    // Set by RatingSystem right after it creates the dialog.
    RatingDialogueType Type = RatingDialogueType::None;

    void Start() override;
    void OnDestroy() override;

    // Time scale back to 1 and the dialog destroyed.
    void DoneRating();
    void RateButtonPressed();
    void NotNowButtonPressed();
    void RemindMeLatterButtonPressed();

private:
    bool done_ = false;
};

}  // namespace zunk
