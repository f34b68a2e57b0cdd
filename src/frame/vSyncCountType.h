#pragma once
#include "platform/core/FieldCodec.h"

namespace zunk {

// The engine's vertical-sync count: 0 = none, 1 = every refresh, 2 = every second refresh.
ENGINE_ENUM(vSyncCountType, int, DontvSync = 0, EqualOfRefreshRate = 1, HalfOfRefreshRate = 2)

}  // namespace zunk
