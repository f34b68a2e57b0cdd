#pragma once
#include <vector>

#include "game/content/LevelRecord.h"
#include "game/content/VehicleRecord.h"
#include "platform/core/GameObject.h"

namespace zunk {
class GameController;
}

namespace zunk::scenes {

// The race of level `chosen`, when it has one: the first "OpponentsNum" opponents on the grid,
// each driving the lap on its own course and speed once the countdown ends; the halfway gate and
// the finish line that counts the arrivals; and the position board on `completeScreen`, filled
// for the player's place. The level's check zone on the line opens only when the player is
// halfway round, and the event's weather and time of day light the scene.
void AddRace(const std::vector<content::LevelRecord>& levels, int chosen,
             const std::vector<content::VehicleRecord>& vehicles, GameController& controller,
             engine::GameObject& completeScreen);

// How many opponents start: "OpponentsNum" when the race has that many, else its default.
int RaceStarters(const content::RaceRecord& race);

}  // namespace zunk::scenes
