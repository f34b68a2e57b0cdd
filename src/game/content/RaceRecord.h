#pragma once
#include <optional>
#include <vector>

#include "platform/services/Math.h"

namespace zunk::content {

// The opponents a race board has rows for; OpponentsNum chooses how many of them start.
inline constexpr int kMaxRaceOpponents = 5;

// One opponent of a race: where it starts and how its AI driver drives the lap.
struct RaceOpponentRecord {
    engine::Vector3 startPositionM{0.0f};
    float startHeadingDeg = 0.0f;
    float speedKmh = 60.0f;        // on the straight
    float cornerSpeedKmh = 20.0f;  // through a right-angle turn
    std::optional<int> vehicle;    // a car of vehicles.json; by default the opponents take them in turn
    std::vector<engine::Vector3> waypointsM;  // the lap, ending past the finish line
};

// A race on a closed lap. The level's completion zone is the gate halfway round and its check
// zone the start/finish line; the opponents are listed in the order of the board's names.
struct RaceRecord {
    int defaultOpponents = 3;  // when OpponentsNum chooses none, or a number the race cannot start
    std::vector<RaceOpponentRecord> opponents;
};

}  // namespace zunk::content
