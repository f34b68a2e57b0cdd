#pragma once
#include "platform/core/Component.h"
#include "platform/services/Math.h"

namespace engine {

// The fog of the scene its object belongs to: while it is enabled it sets RenderSettings' fog
// from its own values, and when it goes (disabled, destroyed, its scene unloaded) it clears it,
// so the next scene is not drawn in this one's weather.
class SceneFog final : public Component {
    ENGINE_COMPONENT(SceneFog, Component)
public:
    Color color{0.5f, 0.5f, 0.5f, 1.0f};
    float startDistance = 0.0f;  // m from the eye
    float endDistance = 300.0f;

    void OnEnable() override;
    void OnDisable() override;
    // The values again, after a change while enabled.
    void Apply();

private:
    void Set();
};

}  // namespace engine
