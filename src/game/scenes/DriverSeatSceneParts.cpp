#include "derby/VehicleEffect.h"
#include "game/scenes/CharacterModels.h"
#include "game/scenes/SceneBuilders.h"
#include "garage/DynamicDriver.h"
#include "platform/physics/BoxCollider.h"
#include "platform/services/Log.h"

namespace zunk::scenes {

// The bodies are open boxes: the driver sits on the left, hips a little below the top of the
// body, so the chest, head and hat show above it.
void AddDynamicDriver(engine::GameObject& car) {
    auto* body = car.GetComponent<engine::BoxCollider>();
    auto* effect = car.GetComponent<VehicleEffect>();
    if (!body || !effect) {
        engine::Log::Error("AddDynamicDriver: " + car.name +
                           " has no body box or no VehicleEffect; no driver seat");
        return;
    }
    const engine::Vector3 size = body->size();
    const engine::Vector3 center = body->center();
    engine::GameObject* seat = engine::GameObject::Create("DriverSeat", &car.transform());
    seat->transform().SetLocalPosition(
        center + engine::Vector3(-0.25f * size.x, 0.5f * size.y - 0.12f, 0.05f * size.z));
    // Slot 2 is the driver's; the ones before it stay as the car has them, or empty.
    if (effect->Meshes.size() <= DynamicDriver::kDriverSlot)
        effect->Meshes.resize(DynamicDriver::kDriverSlot + 1);
    auto* driver = car.AddComponent<DynamicDriver>();
    driver->Parent = seat;
    for (std::size_t c = 0; c < CharacterCount(); ++c) driver->Drivers.push_back(DriverTemplate(c));
}

}  // namespace zunk::scenes
