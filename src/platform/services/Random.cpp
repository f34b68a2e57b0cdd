/*
 * Turns the raw 32-bit output of one shared Mersenne Twister into integers, floats and points. All
 * draws, including those made through Generator, advance the same sequence, so an added or dropped
 * draw shifts every later result.
 */
#include "platform/services/Random.h"

#include "platform/services/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

std::mt19937& Engine() {
    static std::mt19937 engine;
    return engine;
}

}  // namespace

void Random::Seed(std::uint32_t seed) {
    Engine().seed(seed);
}

int Random::Range(int min, int max) {
    // An empty range returns without drawing, so the sequence does not advance.
    if (max <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Reject the top partial block so every value is equally likely.
    const std::uint64_t outputs = std::uint64_t{1} << 32;
    // For a span of 10, 2^32 % 10 is 6, so the limit is 4294967290 and the six draws from there up
    // are repeated.
    const std::uint64_t limit = outputs - outputs % span;
    std::uint64_t draw = 0;
    do {
        draw = Engine()();
    } while (draw >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

float Random::value() {
    return static_cast<float>(static_cast<double>(Engine()()) / std::numeric_limits<std::uint32_t>::max());
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        const Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        // Corners of the cube are thrown away, so a call may take several rounds of three draws.
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

float Random::Range(float min, float max) {
    if (!std::isfinite(min) || !std::isfinite(max)) {
        Log::Error("Random.Range: bounds must be finite numbers");
        return 0.0f;
    }
    const double t = static_cast<double>(Engine()()) / std::numeric_limits<std::uint32_t>::max();
    const double lo = std::min(min, max);
    const double hi = std::max(min, max);
    // Worked out in double, where the difference of two large floats cannot overflow. With swapped
    // bounds the difference is negative and the value runs down from min to max.
    const double v = static_cast<double>(min) + (static_cast<double>(max) - min) * t;
    // Rounding to float must not step outside the bounds.
    return static_cast<float>(std::clamp(v, lo, hi));
}

std::mt19937& Random::Generator() {
    return Engine();
}

void Random::ResetForTests() {
    Engine().seed(std::mt19937::default_seed);
}

}  // namespace engine
