#pragma once
#include <optional>
#include <span>
#include <string_view>

#include "platform/services/Math.h"

namespace zunk {

// The paint codes a car's colour key holds. Code 0 is the car's own colour; the rest are fixed
// shades shared by every car.
inline constexpr int kOwnCarColorCode = 0;

// The colour code `code` paints a car whose own colour is `own`; nullopt for a code that leaves
// the paint as it is.
std::optional<engine::Color> CarColorForCode(int code, engine::Color own);
// The codes' names in code order ("own", "green", ... "black"), as content names them.
std::span<const std::string_view> CarColorNames();

}  // namespace zunk
