#pragma once
#include <memory>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"

namespace zunk::scenes::look {

// The game's materials by name, made with their palette colour on first use and kept in the
// engine's material library, so by-name fields (a mirror's broken material) find them.
std::shared_ptr<engine::Material> Material(std::string_view name);

// Draws the object's collider in the named material.
void Show(engine::GameObject& object, std::string_view material);

// A camera that clears to `background` (the menus, whose interface covers the rest).
engine::GameObject* AddMenuCamera(engine::Color background);

}  // namespace zunk::scenes::look
