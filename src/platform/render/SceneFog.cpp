/*
 * Copies the component's fog values into the shared RenderSettings statics on enabling and on
 * Apply; disabling clears just the flag.
 */
#include "platform/render/SceneFog.h"

#include "platform/core/GameObject.h"
#include "platform/render/RenderSettings.h"

namespace engine {

ENGINE_REFLECT(SceneFog) {
    ENGINE_FIELD(color);
    ENGINE_FIELD(startDistance);
    ENGINE_FIELD(endDistance);
    ENGINE_METHOD(Apply);
}

void SceneFog::OnEnable() {
    Set();
}

void SceneFog::OnDisable() {
    RenderSettings::fog = false;
}

void SceneFog::Apply() {
    // A disabled component must not switch the fog back on through Set.
    if (isActiveAndEnabled()) Set();
}

void SceneFog::Set() {
    RenderSettings::fog = true;
    RenderSettings::fogColor = color;
    RenderSettings::fogStartDistance = startDistance;
    RenderSettings::fogEndDistance = endDistance;
}

}  // namespace engine
