#pragma once
#include <cstddef>

namespace zunk::content {

// The ranges content values must keep to before they reach the wallet or the physics. They are
// generous for any level or car a designer would make and small enough that no typo can blow
// up the solver, overflow a balance or put an object out of float precision.

// Levels (world space).
inline constexpr float kMaxWorldCoordinateM = 10000.0f;  // |x|, |y|, |z| of anything placed in a level
inline constexpr float kMinBoxSizeM = 0.01f;             // each edge of a prop, zone or obstacle
inline constexpr float kMaxBoxSizeM = 1000.0f;
inline constexpr float kMaxHeadingDeg = 360.0f;        // start heading from -360 to 360 degrees
inline constexpr long long kMaxRewardCoins = 1000000;  // coins a level pays, from 0
inline constexpr int kMinLevelDifficulty = 1;          // a level's difficulty, from the easiest
inline constexpr int kMaxLevelDifficulty = 10;
inline constexpr std::size_t kMaxListEntries = 10000;  // props, obstacles, waypoints, parts per record
inline constexpr float kMinDriveSpeedKmh = 5.0f;       // an AI driver's speeds in a level
inline constexpr float kMaxDriveSpeedKmh = 250.0f;
inline constexpr float kMinLevelTimeS = 10.0f;  // a level's time limit
inline constexpr float kMaxLevelTimeS = 600.0f;
inline constexpr float kDefaultLevelTimeS = 120.0f;  // for a level that names none

// Vehicles (the car's own space).
inline constexpr float kMaxVehicleOffsetM = 20.0f;  // |x|, |y|, |z| of a body centre, part, anchor or wheel
inline constexpr float kMinBodySizeM = 0.1f;
inline constexpr float kMaxBodySizeM = 20.0f;
inline constexpr float kMinPartSizeM = 0.01f;
inline constexpr float kMaxPartSizeM = 10.0f;
inline constexpr float kMinPartMassKg = 0.1f;
inline constexpr float kMaxPartMassKg = 1000.0f;
inline constexpr float kMinBreakForceN = 1.0f;  // joint break force and mirror shatter force
inline constexpr float kMaxBreakForceN = 1.0e8f;
inline constexpr long long kMaxVehiclePriceCoins = 1000000;

}  // namespace zunk::content
