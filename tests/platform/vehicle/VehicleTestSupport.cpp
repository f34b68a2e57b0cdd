#include "VehicleTestSupport.h"

#include <cmath>

#include "platform/core/EngineReset.h"
#include "platform/core/Reflection.h"

using namespace engine;
using namespace engine::vehicle;

namespace vehtest {

ENGINE_REFLECT(ScriptedDriver) {}

VehicleTest::VehicleTest() {
    engine::ResetEngineState(engine::ProcessStart::NewDevice);
    rt = std::make_unique<Runtime>();
    Ground();
}

VehicleTest::~VehicleTest() {
    rt.reset();
    engine::ResetEngineState(engine::ProcessStart::NewDevice);
}

GameObject* VehicleTest::Ground() {
    GameObject* go = GameObject::Create("ground");
    go->tag = "Ground";
    go->transform().SetLocalPosition(Vector3(0.0f, -0.5f, 0.0f));
    go->AddComponent<BoxCollider>()->SetSize(Vector3(2000.0f, 1.0f, 2000.0f));
    return go;
}

CarController* VehicleTest::Car(const std::string& name, CarOptions options) {
    GameObject* go = GameObject::Create(name);
    go->tag = "Player";
    go->transform().SetLocalPosition(options.position);
    go->transform().SetLocalRotation(QuaternionFromEuler(Vector3(0.0f, options.yaw, 0.0f)));
    auto* body = go->AddComponent<BoxCollider>();
    body->SetSize(Vector3(1.8f, 0.5f, 4.2f));
    body->SetCenter(Vector3(0.0f, 0.75f, 0.0f));
    go->AddComponent<Rigidbody>()->mass = 1200.0f;
    auto* car = go->AddComponent<CarController>();
    if (options.keyboard) go->AddComponent<CarInput>();
    if (options.scripted) go->AddComponent<ScriptedDriver>();
    if (options.wheelObjects) {
        const char* names[] = {"wheelFL", "wheelFR", "wheelRL", "wheelRR"};
        Ref<Transform>* slots[] = {&car->frontLeftWheelTransform, &car->frontRightWheelTransform,
                                   &car->rearLeftWheelTransform, &car->rearRightWheelTransform};
        for (int i = 0; i < 4; ++i)
            *slots[i] = Ref<Transform>(&GameObject::Create(names[i], &go->transform())->transform());
    }
    return car;
}

double VehicleTest::RunUntil(const std::function<bool()>& done, double timeout) {
    const double start = Time::unscaledTimeAsDouble();
    while (Time::unscaledTimeAsDouble() - start < timeout) {
        rt->Step();
        if (done()) return Time::unscaledTimeAsDouble() - start;
    }
    return -1.0;
}

void VehicleTest::RunWatching(double seconds, const std::function<void()>& each) {
    const double end = Time::unscaledTimeAsDouble() + seconds - Time::kDueTolerance;
    while (Time::unscaledTimeAsDouble() < end) {
        rt->Step();
        each();
    }
}

float Heading(const Transform& t) {
    const Vector3 f = t.forward();
    return std::atan2(f.x, f.z) * math_detail::kRadToDeg;
}

}  // namespace vehtest
