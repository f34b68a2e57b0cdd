#pragma once
#include "platform/core/FieldCodec.h"

namespace zunk {

// What a daily reward pays.
ENGINE_ENUM(RewardType, int, Product = 0, Coins = 1, Diamonds = 2)

}  // namespace zunk
