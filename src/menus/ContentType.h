#pragma once
#include "platform/core/FieldCodec.h"

namespace zunk {

// The role an interface element plays in the colour theme: the main face, or what sits behind
// or beside it.
ENGINE_ENUM(ContentType, int, Main = 0, Secondary = 1)

}  // namespace zunk
