/*
 * Shapes a clamped linear progress into cubic curves that start at 0 and end at 1.
 */
#include "platform/tween/Ease.h"

#include <algorithm>

namespace engine {

float Ease(EaseType type, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (type) {
        case EaseType::easeInCubic:
            return t * t * t;
        case EaseType::easeOutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case EaseType::easeInOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            // At t = 0.75, u is 0.5 and the result is 0.9375; at 0.5 both halves meet at 0.5.
            const float u = 2.0f - 2.0f * t;
            return 1.0f - u * u * u * 0.5f;
        }
        case EaseType::linear:
            break;
    }
    return t;
}

}  // namespace engine
