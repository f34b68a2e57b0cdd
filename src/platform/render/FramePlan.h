#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderMath.h"
#include "platform/render/RenderQuality.h"

namespace engine {

class Runtime;
class Camera;
class Light;

// One draw command: `count` instances of a mesh in a material, their matrices at
// [first, first + count) of the frame's instance list.
struct DrawBatch {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;  // null in the shadow pass
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

// Everything a frame draws, worked out without touching GL: the GL side only submits it.
struct FramePlan {
    const Camera* camera = nullptr;  // null: nothing to draw but the clear
    Color clearColor = Color::black();
    int width = 0;  // pixels of the scene image (the drawable scaled by the resolution scale)
    int height = 0;
    int viewportX = 0, viewportY = 0, viewportWidth = 0, viewportHeight = 0;  // the camera's rect
    Matrix4 view{1.0f};
    Matrix4 projection{1.0f};
    Vector3 eyePosition{0.0f};

    Vector3 lightDirection{0.0f, -1.0f, 0.0f};  // the way the light travels
    Color lightColor = Color::black();          // colour × intensity
    Color ambientColor{0.5f, 0.5f, 0.5f, 1.0f};
    Color reflectionColor = Color::black();  // the reflection probe's capture
    float reflectionStrength = 0.0f;

    // Linear distance fog, from fogStartM to fogEndM from the eye (end past start).
    bool fog = false;
    Color fogColor = Color::black();
    float fogStartM = 0.0f;
    float fogEndM = 1.0f;

    bool shadows = false;
    int shadowMapSize = 0;
    Matrix4 lightViewProjection{1.0f};

    const Material* sky = nullptr;
    Matrix4 skyMatrix{1.0f};
    std::uint32_t skyInstance = 0;  // where skyMatrix sits in `instances`, after the batches'

    std::vector<Matrix4> instances;
    std::vector<DrawBatch> shadowBatches;  // by mesh, drawn from the light
    std::vector<DrawBatch> opaque;         // by material, then mesh
    std::vector<DrawBatch> translucent;    // back to front
    int culled = 0;

    int DrawCalls() const;
};

// The frame for a drawable of width × height pixels: the camera that draws, the live renderers it
// sees, grouped so that each mesh × material pair is one instanced draw.
FramePlan PlanFrame(const Runtime& runtime, int drawableWidth, int drawableHeight,
                    const RenderQuality& quality);

// The quality with each value held within what the renderer supports.
RenderQuality ClampQuality(const RenderQuality& quality);

}  // namespace engine
