#pragma once
#include <cstdint>
#include <random>

#include "platform/services/Math.h"

namespace engine {

// The one shared random source. Main thread only; every draw goes through it so a seed
// replays a run exactly. The mapping from engine output to ranges is our own (not the
// standard distributions) so sequences are the same with every standard library.
class Random {
public:
    static void Seed(std::uint32_t seed);

    // [min, max); min when max <= min.
    static int Range(int min, int max);
    // [min, max], both ends included; the bounds may come in either order.
    static float Range(float min, float max);
    // [0, 1], both ends included.
    static float value();
    // A point inside the sphere of radius 1 (or on it), uniformly spread.
    static Vector3 insideUnitSphere();

    static std::mt19937& Generator();

    // Back to the process-start sequence (the engine's default seed).
    static void ResetForTests();
};

}  // namespace engine
