#include "derby/VehicleEffect.h"

#include "platform/services/Log.h"

namespace zunk {

void VehicleEffect::StartBlinking() {
    // Two routines would each flip `value`, so the objects would stop blinking.
    StopCoroutine("BlinkMesh");
    for (const auto& mesh : Meshes)
        if (engine::GameObject* go = mesh.get(); go && transform().IsChildOf(go->transform()))
            engine::Log::Error("VehicleEffect on " + name() + ": " + go->name +
                               " holds the effect itself and is left out of the blink");
    StartCoroutine("BlinkMesh");
}

void VehicleEffect::StopBlinking() {
    StopCoroutine("BlinkMesh");
    SetMeshesActive(true);
}

engine::Coroutine VehicleEffect::BlinkMesh() {
    for (;;) {
        co_await engine::WaitForSeconds{kBlinkInterval};
        SetMeshesActive(value);
        value = !value;
    }
}

// Empty slots (the driver's, before a driver is placed) are skipped. Hiding the effect's own
// object, or one above it, would stop the blink with the vehicle hidden, so those stay as they are.
void VehicleEffect::SetMeshesActive(bool active) {
    for (const auto& mesh : Meshes) {
        engine::GameObject* go = mesh.get();
        if (!go || transform().IsChildOf(go->transform())) continue;
        go->SetActive(active);
    }
}

ENGINE_REFLECT(VehicleEffect) {
    ENGINE_FIELD(Meshes);
    ENGINE_FIELD(value);
    ENGINE_METHOD(StartBlinking);
    ENGINE_METHOD(StopBlinking);
    ENGINE_METHOD(BlinkMesh);
}

}  // namespace zunk
