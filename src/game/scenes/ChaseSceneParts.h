#pragma once
#include <vector>

#include "derby/ChaseDamageManager.h"
#include "game/content/LevelRecord.h"
#include "game/content/VehicleRecord.h"
#include "level/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/render/FollowTargetCamera.h"

namespace zunk::scenes {

// The opponent of the chosen level, when it is a chase: its car fleeing along its course, its
// breakable parts telling its health, its smoke, its health bar on the HUD, and the level's end
// by its wreck; the autopilot rams it. Levels without a chase are left as they are.
void AddChase(const std::vector<content::LevelRecord>& levels,
              const std::vector<content::VehicleRecord>& vehicles, GameController& controller,
              engine::GameObject& canvas, engine::FollowTargetCamera& view);

// What a chase and a derby share.
// Dark smoke over the car's bonnet, hidden until its wreck shows it.
engine::GameObject* AddWreckSmoke(engine::GameObject& car, const content::VehicleRecord& vehicle);
// Every breakable part of `car` takes jointDamage of `health` as its joint breaks, its break force
// scaled; mirrors also take their broken look.
void WireRamming(engine::GameObject& car, const content::VehicleRecord& vehicle, int jointDamage,
                 float breakForceScale, ChaseDamageManager& health);
// A level won by a wreck has no zones to end it another way.
void RemoveZones(LevelInfo& info);
// The vehicle index `wanted`, or 0 (logged) when there is no such vehicle.
std::size_t OpponentVehicle(int wanted, std::size_t count, int level);
// The stored level when it is one of the scene's, else -1.
int ChosenLevelOf(const std::vector<content::LevelRecord>& levels, const GameController& controller);

}  // namespace zunk::scenes
