/*
 * Start does all the work in one pass: it resolves the stored character number, instantiates that
 * driver under the seat, then links the copy to the vehicle's blink effect and its steering wheel
 * to the vehicle's body. The two links are independent, so if one is missing it is logged and the
 * driver stays seated.
 */
#include "garage/DynamicDriver.h"

#include "derby/VehicleEffect.h"
#include "garage/SelectedCharacter.h"
#include "garage/SteeringWheelRotation.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Log.h"

namespace zunk {

void DynamicDriver::Start() {
    const std::string who = "DynamicDriver on " + name();
    const std::size_t n = static_cast<std::size_t>(StoredCharacter(Drivers.size(), who));
    engine::GameObject* seat = Parent.get();
    // An empty Drivers list still yields number 0, so the range is tested before Drivers[n] is
    // read.
    if (!seat || n >= Drivers.size() || !Drivers[n]) {
        engine::Log::Error(who + ": no seat or no driver template " + std::to_string(n) +
                           "; no driver is placed");
        return;
    }
    engine::GameObject* driver = engine::Instantiate(Drivers[n], &seat->transform());
    DriverInstance = driver;
    driver->transform().SetLocalPosition(engine::Vector3(0.0f));
    driver->transform().SetLocalEulerAngles(engine::Vector3(0.0f));

    // The slot is overwritten, not appended, so the list needs at least three entries.
    if (auto* effect = GetComponent<VehicleEffect>(); effect && effect->Meshes.size() > kDriverSlot)
        effect->Meshes[kDriverSlot] = driver;
    else
        engine::Log::Error(who + ": no VehicleEffect with a driver slot; the driver does not blink");
    if (auto* wheel = driver->GetComponentInChildren<SteeringWheelRotation>(true))
        wheel->RB = GetComponent<engine::Rigidbody>();
    else
        engine::Log::Error(who + ": the driver model has no SteeringWheelRotation");
}

ENGINE_REFLECT(DynamicDriver) {
    ENGINE_FIELD(Parent);
    ENGINE_FIELD(Drivers);
    ENGINE_FIELD(DriverInstance);
}

}  // namespace zunk
