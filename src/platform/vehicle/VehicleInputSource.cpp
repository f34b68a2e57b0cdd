/*
 * Registers the priority field for reflection; reading the drive is left to subclasses.
 */
#include "platform/vehicle/VehicleInputSource.h"

#include "platform/core/GameObject.h"

namespace engine::vehicle {

ENGINE_REFLECT(VehicleInputSource) {
    ENGINE_FIELD(priority);
}

}  // namespace engine::vehicle
