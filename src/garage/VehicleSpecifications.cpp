/*
 * Registers the specification fields by name; VehiclesController copies their values to its bars
 * and texts.
 */
#include "garage/VehicleSpecifications.h"

namespace zunk {

ENGINE_REFLECT(VehicleSpecifications) {
    ENGINE_FIELD(Speed);
    ENGINE_FIELD(Brakes);
    ENGINE_FIELD(Power);
    ENGINE_FIELD(Acceleration);
    ENGINE_FIELD(Nos);
    ENGINE_FIELD(DriveTerrain);
    ENGINE_FIELD(Name);
}

}  // namespace zunk
