#pragma once

namespace engine::render_shaders {

// GLSL without the #version line (GlShader adds it), kept within what GLSL ES 3.00 can express.
// Vertex inputs: 0 position, 1 normal, 2 uv, 3..6 the instance's model matrix.
extern const char* const kSceneVertex;
extern const char* const kSceneFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;

}  // namespace engine::render_shaders
