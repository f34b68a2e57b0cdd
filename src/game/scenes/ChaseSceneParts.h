#pragma once
#include <vector>

#include "game/content/LevelRecord.h"
#include "game/content/VehicleRecord.h"
#include "level/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/render/FollowTargetCamera.h"

namespace zunk::scenes {

// The opponent of the chosen level, when it is a chase: its car fleeing along its course, its
// breakable parts telling its health, its smoke, its health bar on the HUD, and the level's end
// by its wreck; the autopilot rams it. Levels without a chase are left as they are.
void AddChase(const std::vector<content::LevelRecord>& levels, const std::vector<content::VehicleRecord>& vehicles,
              GameController& controller, engine::GameObject& canvas, engine::FollowTargetCamera& view);

}  // namespace zunk::scenes
