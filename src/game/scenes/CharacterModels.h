#pragma once
#include <cstddef>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"

namespace zunk::scenes {

// The number of the game's driver characters.
std::size_t CharacterCount();

// A standing character, feet at its origin and facing its +z, with an Animator ("Chosen",
// "IdleAnimationNo") driving a LimbAnimation (a walk, idle variants) and the controller that
// picks its idle variant.
engine::GameObject* BuildCharacterModel(std::size_t character, engine::Transform* parent);

// The seated driver of a character, hips at its origin, hands on a steering wheel turned by the
// model's SteeringWheelRotation. Registered as "Driver" + number, so fields can name it.
engine::Prefab DriverTemplate(std::size_t character);

}  // namespace zunk::scenes
