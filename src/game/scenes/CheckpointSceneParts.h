#pragma once
#include <vector>

#include "game/content/LevelRecord.h"
#include "level/LevelInfo.h"
#include "platform/core/GameObject.h"

namespace zunk::scenes {

// The level's checkpoints under its root: a "Checkpoints" object with the chain, one trigger gate
// per checkpoint with its floating marker, and the completion zone as the chain's last link, so it
// shows only once the last checkpoint is passed. The chain object starts inactive and joins the
// level's objects: the level controller's activation of the chosen level starts the chain.
void AddCheckpoints(const content::LevelRecord& level, engine::GameObject& root, LevelInfo& info,
                    engine::GameObject& completionZone);

// The driving read-outs in the in-play interface: the odometer, the top speed, the turn-indicator
// lamps and, on a level with checkpoints, the progress bar toward the next one.
void AddDashboard(engine::GameObject& hud, const std::vector<content::LevelRecord>& levels, int playedLevel);

}  // namespace zunk::scenes
