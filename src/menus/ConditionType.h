#pragma once
#include "platform/core/FieldCodec.h"

namespace zunk {

// How the rating prompt's day and launch rules combine.
ENGINE_ENUM(ConditionType, int, AND = 0, OR = 1)

}  // namespace zunk
