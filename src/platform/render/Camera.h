#pragma once
#include "platform/core/Component.h"
#include "platform/render/RenderMath.h"

namespace engine {

class Runtime;

// A perspective view of the scene from its object, looking along the object's +z. Of the enabled
// cameras in active objects, the one with the highest depth draws.
class Camera final : public Component {
    ENGINE_COMPONENT(Camera, Component)
public:
    float fieldOfView = 60.0f;     // degrees, vertical
    float nearClipPlane = 0.3f;    // m
    float farClipPlane = 1000.0f;  // m
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    // Draws the scene's sky (RenderSettings) behind everything, when it has one.
    bool drawSky = true;
    float depth = 0.0f;
    // The part of the window it draws into, as fractions of the window from the bottom left.
    Vector2 rectPosition{0.0f};
    Vector2 rectSize{1.0f};

    Matrix4 View() const;
    // aspect: width over height of the area drawn into. Limits out of range (a near plane at or
    // below 0, a far plane before it, a field of view outside 1..179) are held within range.
    Matrix4 Projection(float aspect) const;

    // The camera that draws in this runtime, or null.
    static Camera* Drawing(const Runtime& runtime);
};

}  // namespace engine
