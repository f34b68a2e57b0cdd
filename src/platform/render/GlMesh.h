#pragma once
#include <epoxy/gl.h>

#include "platform/render/Mesh.h"

namespace engine {

// A mesh in GL buffers, laid out for the render shaders: 0 position, 1 normal, 2 uv, and 3..6 the
// per-instance model matrix, read from the instance buffer bound at draw time.
struct GlMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;

    static GlMesh Upload(const Mesh& mesh);
    void Release();
    // Binds the mesh with its instances' matrices starting at `first` in `instanceBuffer`.
    void Bind(GLuint instanceBuffer, std::uint32_t first) const;
};

}  // namespace engine
