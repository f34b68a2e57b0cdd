#pragma once
#include "platform/core/FieldCodec.h"

namespace engine {

// Where content sits in its rectangle: text in a Text, children in a layout group. Rows from
// the top, columns from the left, so value % 3 is the column and value / 3 the row.
ENGINE_ENUM(TextAnchor, int, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
            LowerLeft, LowerCenter, LowerRight)

}  // namespace engine
