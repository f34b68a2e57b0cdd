#pragma once
#include "platform/core/GameObject.h"

namespace zunk {

// Turns `transform` about its own axes by `axes` × `degreesPerSecond` × `seconds`. No turn at all
// leaves it untouched, so a body the physics moves is not disturbed.
void SpinAbout(engine::Transform& transform, engine::Vector3 axes, float degreesPerSecond, float seconds);

// Turns its object about its own axes at a constant rate: (x, y, z) × speed degrees a second.
class TyreSpin : public engine::Component {
    ENGINE_COMPONENT(TyreSpin, engine::Component)
public:
    float speed = 50.0f;  // degrees per second per unit of axis weight
    float angle = 90.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    void Start() override;
    void Update() override;
};

}  // namespace zunk
