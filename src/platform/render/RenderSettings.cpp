#include "platform/render/RenderSettings.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace engine {

std::shared_ptr<Material> RenderSettings::skybox;

void RenderSettings::Reset() {
    skybox = nullptr;
    MaterialLibrary::Clear();
}

ENGINE_REFLECT(RenderSettings) {
    b.Field("skybox", &RenderSettings::skybox);
    ENGINE_RESET(&RenderSettings::Reset);
}

}  // namespace engine
