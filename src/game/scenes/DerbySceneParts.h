#pragma once
#include <string>
#include <vector>

#include "game/content/LevelRecord.h"
#include "game/content/VehicleRecord.h"
#include "level/GameController.h"
#include "platform/core/GameObject.h"

namespace zunk::scenes {

// The arena of the chosen level, when it is a derby: its walls, the opponents the player chose
// ("OpponentsNum"), hitting as hard as chosen ("DamageValue"), in the event chosen
// ("SelectedEvent", named in the objective); every car rams the nearest other still in the fight,
// the autopilot the nearest opponent. Levels without a derby are left as they are.
void AddDerby(const std::vector<content::LevelRecord>& levels,
              const std::vector<content::VehicleRecord>& vehicles, GameController& controller,
              engine::GameObject& canvas);

// The event kinds by their stored number.
std::string DerbyEventName(int event);
// The stored choices as the arena plays them, each out of range one logged and replaced.
int DerbyOpponents(int levelDefault);
int DerbyEvent();
int DerbyJointDamage(int levelDamage);

}  // namespace zunk::scenes
