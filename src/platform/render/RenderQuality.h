#pragma once

namespace engine {

// How much the renderer spends on a frame; the game maps its quality levels onto it.
struct RenderQuality {
    bool shadows = true;
    int shadowMapSize = 2048;      // texels per side; held within 256..4096
    float resolutionScale = 1.0f;  // of the drawable size; held within 0.25..2
    int antiAliasing = 0;          // MSAA samples: 0 (off), 2, 4 or 8
};

// What the last frame cost.
struct RenderStats {
    int drawCalls = 0;        // every draw command: sky, shadow pass and scene
    int shadowDrawCalls = 0;  // of those, the shadow pass
    int instances = 0;        // meshes drawn in the scene pass
    int culled = 0;           // renderers outside the camera's view
};

}  // namespace engine
