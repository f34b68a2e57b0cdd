#pragma once
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace engine {

// Gives an object with a box or sphere collider a renderer of the same shape, place and size, so
// what is seen is what collides. An object without one is logged and gets nothing (null).
MeshRenderer* AddVisibleBody(GameObject& object, std::shared_ptr<Material> material);

}  // namespace engine
