#pragma once
#include <memory>

#include "platform/core/Reflection.h"
#include "platform/render/Material.h"

namespace engine {

// Scene-wide look: the sky drawn behind everything. A scene builder sets it; the class-wide
// reset clears it.
class RenderSettings {
    ENGINE_CLASS(RenderSettings)
public:
    // Its colour (and texture) fill the sky; its "_Rotation" float turns it about the vertical
    // axis, in degrees.
    static std::shared_ptr<Material> skybox;
    static void Reset();
};

}  // namespace engine
