#pragma once
#include <vector>

#include "game/content/LevelRecord.h"
#include "game/content/Problems.h"
#include "game/content/TownRecord.h"
#include "level/GameController.h"
#include "platform/core/GameObject.h"

namespace zunk::scenes {

inline constexpr const char* kTownRoot = "Town";

// The town under its own root "Town": streets, blocks, parks, the harbour, landmarks, lamps,
// ramps, and the parked cars and cones that can be knocked over. The static parts have static
// colliders and nothing that runs each frame. Null when the record is not usable.
engine::GameObject* BuildTown(const content::TownRecord& town);

// When any level is played in the town, builds it once from the assets' town.json and gives it
// to each of those levels, so it stays for them and goes with the others.
void AddTown(const std::vector<content::LevelRecord>& levels, GameController& controller,
             content::Problems& problems);

}  // namespace zunk::scenes
