#pragma once
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"

namespace zunk {

// A showroom car: it turns on its turntable, remembers where it stood when it started, and
// takes its body colour from the car's colour key ("CarColor" + CarId) half a second after
// start. The paint is material `matIndex` of the renderer on the car's first child.
class VehicleController : public engine::Component {
    ENGINE_COMPONENT(VehicleController, engine::Component)
public:
    static constexpr float kFeaturesDelay = 0.5f;  // s of scaled time from start to the stored paint

    float speed = 50.0f;  // degrees per second per unit of axis weight
    float angle = 90.0f;  // degrees of yaw ResetFun sets
    // Spin axis weights; y is the spin flag the garage sets to 1 (turn) or 0 (stand still).
    float x = 0.0f;
    float y = 1.0f;
    float z = 0.0f;
    engine::Vector3 CarPosition{0.0f};  // world position at start
    engine::Vector3 CarRotation{0.0f};  // Euler angles at start, degrees
    std::shared_ptr<engine::Material> CarMaterial;
    int matIndex = 0;
    engine::Color DefaultCarColor = engine::Color::white();
    engine::Ref<engine::GameObject> NumPlateTextFront;
    engine::Ref<engine::GameObject> NumPlateTextBack;
    engine::Ref<engine::Component> mmg;
    int CarId = 0;

    void Start() override;
    void LateUpdate() override;

    void UpdateCarFeatures();
    void UpdateCarColors();
    void UpdateCarTyres();
    // Paints `color` when `selColorNum` is `colorIndex`.
    void UpdatingColor(int selColorNum, engine::Color color, int colorIndex);
    void ResetFun();

private:
    void Paint(engine::Color color);
};

}  // namespace zunk
