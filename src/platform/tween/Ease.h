#pragma once
#include "platform/core/FieldCodec.h"

namespace engine {

// How a tween's progress is shaped over its time.
ENGINE_ENUM(EaseType, int, linear = 0, easeInCubic = 1, easeOutCubic = 2, easeInOutCubic = 3)

// What a tween does at its end: stop there, start again from the beginning, or run back.
ENGINE_ENUM(LoopType, int, none = 0, loop = 1, pingPong = 2)

// The shaped progress for a linear progress t in 0..1 (t is clamped).
float Ease(EaseType type, float t);

}  // namespace engine
