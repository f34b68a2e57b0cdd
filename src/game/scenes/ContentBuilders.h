#pragma once
#include <string>
#include <vector>

#include "game/content/LevelRecord.h"
#include "game/content/VehicleRecord.h"
#include "level/LevelInfo.h"
#include "platform/core/GameObject.h"

namespace zunk::scenes {

// A box-shaped object with a collider (solid, or a trigger volume).
engine::GameObject* MakeBox(const std::string& name, engine::GameObject* parent, engine::Vector3 position,
                            engine::Vector3 size, bool trigger);

// One level: its own root "Level<index>" with the props, zones, obstacles and fail trigger; the
// start point "Start<index>" and the autopilot's course stay outside it (the controller only
// moves the vehicle there).
struct BuiltLevel {
    LevelInfo info;
    std::vector<engine::Vector3> course;
};
BuiltLevel BuildLevel(const content::LevelRecord& level, int index);

// A car tagged "Player" with its breakable body parts, its wheels and its cabin as children, so they
// go where it goes; it is painted in its own colour until its VehicleController applies the colour
// stored for vehicle `number`.
engine::GameObject* BuildVehicle(const content::VehicleRecord& vehicle, engine::Vector3 parking, int number);
// An opponent's car, tagged kOpponentTag, driven by an AIDriver on its object (no course yet) and
// never by the keyboard: the same body, wheels and breakable parts, in the car's own paint, with
// nothing attached to the parts' joints. It faces headingDeg about the vertical axis.
inline constexpr const char* kOpponentTag = "Opponent";
engine::GameObject* BuildOpponentCar(const content::VehicleRecord& vehicle, engine::Vector3 position,
                                     float headingDeg, const std::string& name);
// The same car as a showroom shows it: body, paint, wheels and parts, with no physics, and a
// VehicleController that turns it on a turntable and paints it in the colour stored for it.
engine::GameObject* BuildShowroomCar(const content::VehicleRecord& vehicle, engine::Vector3 position,
                                     int number);

}  // namespace zunk::scenes
