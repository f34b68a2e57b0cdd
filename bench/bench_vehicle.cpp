// A car driven round a course by its AI driver through the engine's frames (one 0.02 s fixed step
// per frame: the driver, four exact wheel rays, the raycast vehicle, the physics step and the
// write-back) against stepping the same Bullet world bare, the same number of steps. A car on its
// wheels touches nothing (it rides on its rays), so in the bare world the chassis floats free
// rather than lying on the ground, which would add contacts the driving car never has.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/AIDriver.h"
#include "platform/vehicle/CarController.h"

namespace {

using namespace engine;
using namespace engine::vehicle;

// A ground, 64 static props off the course, a square course and one car on it.
void BuildCourse(bool floating) {
    GameObject* ground = GameObject::Create("ground");
    ground->transform().localPosition = Vector3(0.0f, -0.5f, 0.0f);
    ground->AddComponent<BoxCollider>()->size = Vector3(1000.0f, 1.0f, 1000.0f);
    for (int i = 0; i < 64; ++i) {
        GameObject* prop = GameObject::Create("prop");
        prop->transform().localPosition =
            Vector3(static_cast<float>(i % 8) * 12.0f + 100.0f, 1.0f, static_cast<float>(i / 8) * 12.0f);
        prop->AddComponent<BoxCollider>()->size = Vector3(2.0f);
    }
    GameObject* course = GameObject::Create("course");
    const Vector3 corners[] = {{0, 0, 60}, {60, 0, 60}, {60, 0, 0}, {0, 0, 0}};
    for (const Vector3& corner : corners)
        GameObject::Create("waypoint", &course->transform())->transform().localPosition = corner;

    GameObject* car = GameObject::Create("car");
    car->transform().localPosition = Vector3(0.0f, floating ? 2.0f : 0.1f, 0.0f);
    auto* body = car->AddComponent<BoxCollider>();
    body->size = Vector3(1.8f, 0.5f, 4.2f);
    body->center = Vector3(0.0f, 0.75f, 0.0f);
    auto* rb = car->AddComponent<Rigidbody>();
    rb->mass = 1200.0f;
    rb->useGravity = !floating;
    rb->sleepThreshold = 0.0f;
    if (floating) return;
    car->AddComponent<CarController>();
    auto* ai = car->AddComponent<AIDriver>();
    ai->waypointContainer = Ref<Transform>(&course->transform());
    ai->loop = true;
}

void BM_BareBulletSteps(benchmark::State& state) {
    Runtime rt;
    rt.SetFrameSeconds(Time::kFixedDeltaTime);
    BuildCourse(true);
    rt.RunFrames(2);  // the bodies are in the world
    btDiscreteDynamicsWorld& world = physics::PhysicsWorld::Get().dynamicsWorld();
    for (auto _ : state) {
        world.stepSimulation(Time::kFixedDeltaTime, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BareBulletSteps);

void BM_EngineFramesWithDrivingCar(benchmark::State& state) {
    Runtime rt;
    rt.SetFrameSeconds(Time::kFixedDeltaTime);
    BuildCourse(false);
    rt.RunFrames(50);  // under way
    auto* car = FindObjectOfType<CarController>();
    for (auto _ : state) {
        rt.Step();
        benchmark::ClobberMemory();
    }
    state.counters["km/h"] = car->speed;
}
BENCHMARK(BM_EngineFramesWithDrivingCar);

}  // namespace

BENCHMARK_MAIN();
