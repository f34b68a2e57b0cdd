/*
 * Picks the light a frame uses, null if there is none, and gives its unit direction.
 */
#include "platform/render/Light.h"

#include "platform/core/Runtime.h"

namespace engine {

Vector3 Light::Direction() const {
    return glm::normalize(transform().forward());
}

Light* Light::Shining(const Runtime& runtime) {
    Light* found = nullptr;
    runtime.ForEachObject([&found](GameObject& go) {
        // Returning ends only this object's turn, so the check on found keeps later lights from
        // replacing the first.
        if (found || !go.activeInHierarchy()) return;
        for (Light* light : go.GetComponents<Light>())
            if (light->isActiveAndEnabled()) {
                found = light;
                return;
            }
    });
    return found;
}

ENGINE_REFLECT(Light) {
    ENGINE_FIELD(color);
    ENGINE_FIELD(intensity);
    ENGINE_FIELD(ambientColor);
    ENGINE_FIELD(shadows);
}

}  // namespace engine
