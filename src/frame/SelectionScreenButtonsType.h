#pragma once
#include "platform/core/FieldCodec.h"

namespace zunk {

// The style of level buttons the level selection uses, chosen in the gameplay settings.
ENGINE_ENUM(SelectionScreenButtonsType, int, SimpleButtons = 0, ScrollableButtons = 1, ExtraOption1 = 2,
            ExtraOption2 = 3, ExtraOption3 = 4, CustomIndex = 5)

}  // namespace zunk
