#pragma once
#include <memory>

#include "platform/core/Reflection.h"
#include "platform/render/Material.h"

namespace engine {

// Scene-wide look: the sky drawn behind everything and the fog over the scene. A scene builder
// sets them; the class-wide reset clears them.
class RenderSettings {
    ENGINE_CLASS(RenderSettings)
public:
    // Its colour (and texture) fill the sky; its "_Rotation" float turns it about the vertical
    // axis, in degrees.
    static std::shared_ptr<Material> skybox;
    // Distance fog: from fogStartDistance to fogEndDistance (m from the eye) every surface fades
    // linearly into fogColor; the sky, beyond the end, lies in it whole. Off by default.
    static bool fog;
    static Color fogColor;
    static float fogStartDistance;
    static float fogEndDistance;
    static void Reset();
};

}  // namespace engine
