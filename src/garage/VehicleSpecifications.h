#pragma once
#include <string>

#include "platform/core/GameObject.h"

namespace zunk {

// A vehicle's values for the garage's specification bars, in the units of its sliders; the
// garage only reads them.
class VehicleSpecifications : public engine::Component {
    ENGINE_COMPONENT(VehicleSpecifications, engine::Component)
public:
    float Speed = 0.0f;
    float Brakes = 0.0f;
    float Power = 0.0f;
    float Acceleration = 0.0f;
    float Nos = 0.0f;
    std::string DriveTerrain;
    std::string Name;
};

}  // namespace zunk
