#pragma once
#include <epoxy/gl.h>

namespace engine {

// The depth image the sun's view is drawn into, read back with depth comparison by the scene
// shader's shadow lookups.
struct GlShadowMap {
    GLuint framebuffer = 0, texture = 0;
    int size = 0;  // texels per side

    // Makes (or remakes at a new size) the map; nothing changes when it already has that size.
    void Ensure(int texels);
    void Release();
};

}  // namespace engine
