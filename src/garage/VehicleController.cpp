#include "garage/VehicleController.h"

#include <string>

#include "garage/CarColors.h"
#include "garage/TyreSpin.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/Log.h"

namespace zunk {

void VehicleController::Start() {
    engine::MeshRenderer* body = nullptr;
    if (transform().childCount() > 0)
        body = transform().GetChild(0)->gameObject().GetComponent<engine::MeshRenderer>();
    // A renderer draws one material, so the paint can only be its number 0.
    if (!body || !body->material) {
        engine::Log::Error("VehicleController on " + name() +
                           ": the first child has no renderer with a material; the paint is not changed");
    } else if (matIndex != 0) {
        engine::Log::Error("VehicleController on " + name() + ": the body renderer has no material number " +
                           std::to_string(matIndex) + "; the paint is not changed");
    } else {
        CarMaterial = body->material;
        DefaultCarColor = CarMaterial->color;
    }
    CarPosition = transform().position();
    CarRotation = transform().eulerAngles();
    Invoke("UpdateCarFeatures", kFeaturesDelay);
}

void VehicleController::LateUpdate() {
    SpinAbout(transform(), engine::Vector3(x, y, z), speed, engine::Time::deltaTime());
}

void VehicleController::UpdateCarFeatures() {
    UpdateCarColors();
    UpdateCarTyres();
}

void VehicleController::UpdateCarColors() {
    const int code = engine::PlayerPrefs::GetInt("CarColor" + std::to_string(CarId), kOwnCarColorCode);
    if (auto color = CarColorForCode(code, DefaultCarColor)) Paint(*color);
}

void VehicleController::UpdateCarTyres() {
    // There are no tyre variants yet: the choice is read so a stored one is known, and changes nothing.
    engine::PlayerPrefs::GetInt("CarTyre" + std::to_string(CarId), 0);
}

void VehicleController::UpdatingColor(int selColorNum, engine::Color color, int colorIndex) {
    if (selColorNum == colorIndex) Paint(color);
}

void VehicleController::ResetFun() {
    transform().SetEulerAngles(engine::Vector3(270.0f, angle, 0.0f));
}

void VehicleController::Paint(engine::Color color) {
    if (CarMaterial) CarMaterial->color = color;
}

// CarMaterial is set from the body renderer when the car starts, so it is not in the table.
ENGINE_REFLECT(VehicleController) {
    ENGINE_FIELD(speed);
    ENGINE_FIELD(angle);
    ENGINE_FIELD(x);
    ENGINE_FIELD(y);
    ENGINE_FIELD(z);
    ENGINE_FIELD(CarPosition);
    ENGINE_FIELD(CarRotation);
    ENGINE_FIELD(matIndex);
    ENGINE_FIELD(DefaultCarColor);
    ENGINE_FIELD(NumPlateTextFront);
    ENGINE_FIELD(NumPlateTextBack);
    ENGINE_FIELD(mmg);
    ENGINE_FIELD(CarId);
    ENGINE_METHOD(UpdateCarFeatures);
    ENGINE_METHOD(UpdateCarColors);
    ENGINE_METHOD(UpdateCarTyres);
    ENGINE_METHOD(ResetFun);
}

}  // namespace zunk
