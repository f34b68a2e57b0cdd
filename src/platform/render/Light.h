#pragma once
#include "platform/core/Component.h"
#include "platform/services/Math.h"

namespace engine {

class Runtime;

// The scene's directional light (the sun): it shines along its object's +z. Only the first
// enabled one in an active object lights the scene and casts shadows.
class Light final : public Component {
    ENGINE_COMPONENT(Light, Component)
public:
    Color color = Color::white();
    float intensity = 1.0f;
    // What lights surfaces the sun does not reach.
    Color ambientColor{0.35f, 0.37f, 0.42f, 1.0f};
    bool shadows = true;

    Vector3 Direction() const;
    static Light* Shining(const Runtime& runtime);
};

}  // namespace engine
