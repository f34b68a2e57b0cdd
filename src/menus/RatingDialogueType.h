#pragma once
#include "platform/core/FieldCodec.h"

namespace zunk {

// Which rule opened the rating dialog.
ENGINE_ENUM(RatingDialogueType, int, None = 0, DayBased = 1, LaunchCountBased = 2, EventBaseds = 3)

}  // namespace zunk
