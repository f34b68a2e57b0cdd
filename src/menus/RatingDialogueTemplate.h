#pragma once
#include "platform/core/Prefab.h"

namespace zunk {

// The rating dialog: a canvas named "RatingDialogue" with its texts and the buttons
// "RateButton", "RemindMeLaterButton" and "NotNowButton" bound to its RatingDialogueHandler.
// Registered by name as "RatingDialogue".
const engine::Prefab& RatingDialogueTemplate();

}  // namespace zunk
