#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/content/ChaseRecord.h"
#include "game/content/CheckpointRecord.h"
#include "game/content/ContentLimits.h"
#include "game/content/DerbyRecord.h"
#include "game/content/IntroRecord.h"
#include "game/content/RaceRecord.h"
#include "platform/services/Math.h"

namespace zunk::content {

// A box placed in a level: a prop, an obstacle or a trigger zone, in world space.
struct BoxRecord {
    std::string name;
    engine::Vector3 positionM{0.0f};
    engine::Vector3 sizeM{1.0f};
    bool visible = true;  // zones only: false keeps the trigger and draws nothing
};

// One mission level as levels.json describes it.
struct LevelRecord {
    std::string name;  // the designer's name for it; only messages use it
    std::string objective = "Reach the finish";
    std::string sky;      // a sky material's name; empty keeps the scene's sky
    bool inTown = false;  // played in the shared town ("place": "town")
    engine::Vector3 startPositionM{0.0f};
    float startHeadingDeg = 0.0f;  // about the vertical axis
    std::vector<BoxRecord> props;
    BoxRecord completion{"CompletionZone", {0.0f, 1.5f, 40.0f}, {8.0f, 3.0f, 6.0f}, true};
    BoxRecord check{"CheckZone", {0.0f, 1.5f, 70.0f}, {8.0f, 3.0f, 6.0f}, true};
    int checkRewardCoins = 300;
    std::vector<BoxRecord> obstacles;           // touching one fails the level
    std::optional<BoxRecord> fail;              // entering it fails the level
    std::vector<engine::Vector3> waypointsM;    // the autopilot's course
    std::vector<CheckpointRecord> checkpoints;  // passed in order; the completion zone shows after the last
    int difficulty = kMinLevelDifficulty;       // how hard the level is, for the level list file
    float timeLimitS = kDefaultLevelTimeS;      // of play before the time is up
    std::optional<IntroRecord> intro;           // how the level opens, when it has an intro
    std::optional<RaceRecord> race;             // a race against opponents on a lap
    std::optional<ChaseRecord> chase;           // an opponent to wreck
    std::optional<DerbyRecord> derby;           // an arena of opponents to wreck
    // Too broken to play: it keeps its place in the list (so the levels after it keep their
    // numbers) and is played with its start point only.
    bool empty = false;
};

}  // namespace zunk::content
