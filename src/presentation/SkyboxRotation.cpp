/*
 * Takes the sky material's angle once at start, then advances its own copy and writes it out each
 * frame; without a skybox both steps are skipped.
 */
#include "presentation/SkyboxRotation.h"

#include "platform/core/Time.h"
#include "platform/render/RenderSettings.h"

namespace zunk {

namespace {
constexpr const char* kRotation = "_Rotation";
}

void SkyboxRotation::Start() {
    if (engine::Material* sky = engine::RenderSettings::skybox.get())
        StartingRotation = sky->GetFloat(kRotation);
}

void SkyboxRotation::Update() {
    engine::Material* sky = engine::RenderSettings::skybox.get();
    if (!sky) return;
    // StartingRotation is the running angle, and it is not wrapped at 360.
    StartingRotation += RotationSpeed * engine::Time::deltaTime();
    sky->SetFloat(kRotation, StartingRotation);
}

ENGINE_REFLECT(SkyboxRotation) {
    ENGINE_FIELD(RotationSpeed);
    ENGINE_FIELD(StartingRotation);
}

}  // namespace zunk
