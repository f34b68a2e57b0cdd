#pragma once
#include <string>

#include "derby/PartRenderer.h"
#include "platform/core/GameObject.h"

namespace zunk {

// What a shattering mirror shows, for the player's mirrors and an opponent's alike: the effect
// plays, the renderer takes the broken material or stops drawing, and the sound plays.
void ShowShattered(engine::Component& mirror, engine::Ref<PartRenderer>& rend,
                   const std::string& brokenMaterial, engine::GameObject* particles,
                   engine::GameObject* sound);

}  // namespace zunk
