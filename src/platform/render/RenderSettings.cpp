/*
 * Holds the sky and fog settings as static state, one set for the whole program, and registers
 * them for reflection.
 */
#include "platform/render/RenderSettings.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace engine {

std::shared_ptr<Material> RenderSettings::skybox;
bool RenderSettings::fog = false;
Color RenderSettings::fogColor{0.5f, 0.5f, 0.5f, 1.0f};
float RenderSettings::fogStartDistance = 0.0f;
float RenderSettings::fogEndDistance = 300.0f;

// Repeats the initial values above, so a changed default must be changed in both places. It also
// clears MaterialLibrary, which reaches beyond this class's own fields.
void RenderSettings::Reset() {
    skybox = nullptr;
    fog = false;
    fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
    fogStartDistance = 0.0f;
    fogEndDistance = 300.0f;
    MaterialLibrary::Clear();
}

ENGINE_REFLECT(RenderSettings) {
    b.Field("skybox", &RenderSettings::skybox);
    b.Field("fog", &RenderSettings::fog);
    b.Field("fogColor", &RenderSettings::fogColor);
    b.Field("fogStartDistance", &RenderSettings::fogStartDistance);
    b.Field("fogEndDistance", &RenderSettings::fogEndDistance);
    ENGINE_RESET(&RenderSettings::Reset);
}

}  // namespace engine
