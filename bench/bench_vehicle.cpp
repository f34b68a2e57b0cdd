// A car driven round a course by its AI driver through the engine's frames (one 0.02 s fixed step
// per frame: the driver, the car's fixed update with its four exact wheel rays and raycast vehicle,
// the physics step and the write-back) against the same course on bare Bullet: the same world, and
// before each step a raycast vehicle on the chassis' Bullet body with the same wheel raycaster, drive
// forces and steering, fed the commands the AI driver gave in the engine run, in order (from the
// start again once they run out). So the ratio is the engine's own overhead over the physics it
// drives. The engine run goes first, as it records the commands.
//
// Prints the ratio after the table; --benchmark_repetitions=N makes it the median of N runs.
#include <benchmark/benchmark.h>

#include <cstdio>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/AIDriver.h"
#include "platform/vehicle/CarController.h"
#include "support/BareCar.h"
#include "support/RecordingReporter.h"

namespace {

using namespace engine;
using namespace engine::vehicle;

// The AI driver's commands in the engine run, one per step.
std::vector<DriveCommand> g_commands;

// A ground, 64 static props off the course, a square course and one car on it.
void BuildCourse() {
    GameObject* ground = GameObject::Create("ground");
    ground->transform().SetLocalPosition(Vector3(0.0f, -0.5f, 0.0f));
    ground->AddComponent<BoxCollider>()->SetSize(Vector3(1000.0f, 1.0f, 1000.0f));
    for (int i = 0; i < 64; ++i) {
        GameObject* prop = GameObject::Create("prop");
        prop->transform().SetLocalPosition(
            Vector3(static_cast<float>(i % 8) * 12.0f + 100.0f, 1.0f, static_cast<float>(i / 8) * 12.0f));
        prop->AddComponent<BoxCollider>()->SetSize(Vector3(2.0f));
    }
    GameObject* course = GameObject::Create("course");
    const Vector3 corners[] = {{0, 0, 60}, {60, 0, 60}, {60, 0, 0}, {0, 0, 0}};
    for (const Vector3& corner : corners)
        GameObject::Create("waypoint", &course->transform())->transform().SetLocalPosition(corner);

    GameObject* car = GameObject::Create("car");
    car->transform().SetLocalPosition(Vector3(0.0f, 0.1f, 0.0f));
    auto* body = car->AddComponent<BoxCollider>();
    body->SetSize(Vector3(1.8f, 0.5f, 4.2f));
    body->SetCenter(Vector3(0.0f, 0.75f, 0.0f));
    auto* rb = car->AddComponent<Rigidbody>();
    rb->mass = 1200.0f;
    rb->sleepThreshold = 0.0f;
    car->AddComponent<CarController>();
    auto* ai = car->AddComponent<AIDriver>();
    ai->waypointContainer = Ref<Transform>(&course->transform());
    ai->loop = true;
}

void BM_EngineFramesWithDrivingCar(benchmark::State& state) {
    Runtime rt;
    rt.SetFrameSeconds(Time::kFixedDeltaTime);
    BuildCourse();
    rt.RunFrames(50);  // under way
    auto* car = FindObjectOfType<CarController>();
    auto* recorder = car->gameObject().AddComponent<benchsupport::CommandRecorder>();
    for (auto _ : state) {
        rt.Step();
        benchmark::ClobberMemory();
    }
    state.counters["km/h"] = car->speed;
    g_commands.clear();
    for (const auto& entry : recorder->entries) g_commands.push_back(entry.command);
}
BENCHMARK(BM_EngineFramesWithDrivingCar);

// The course under way, as the engine run had it when its recording began.
struct BareRun {
    BareRun() : rt(std::make_unique<Runtime>()) {
        rt->SetFrameSeconds(Time::kFixedDeltaTime);
        BuildCourse();
        rt->RunFrames(50);
        car = FindObjectOfType<CarController>();
        chassis = physics::PhysicsWorld::Get().NativeBody(*car->GetComponent<Rigidbody>());
        bare = std::make_unique<benchsupport::BareCar>(*car, *chassis);
    }
    std::unique_ptr<Runtime> rt;
    CarController* car = nullptr;
    btRigidBody* chassis = nullptr;
    std::unique_ptr<benchsupport::BareCar> bare;
};

void BM_BareBulletSteps(benchmark::State& state) {
    if (g_commands.empty()) {
        state.SkipWithError("the engine benchmark did not run first, so there are no commands");
        return;
    }
    auto run = std::make_unique<BareRun>();
    std::size_t next = 0;
    for (auto _ : state) {
        if (next == g_commands.size()) {
            // Out of commands: the course starts again, as the commands do.
            state.PauseTiming();
            run.reset();
            run = std::make_unique<BareRun>();
            next = 0;
            state.ResumeTiming();
        }
        btDiscreteDynamicsWorld& world = physics::PhysicsWorld::Get().dynamicsWorld();
        run->bare->Drive(world, g_commands[next++], Time::kFixedDeltaTime);
        world.stepSimulation(Time::kFixedDeltaTime, 0);
        benchmark::ClobberMemory();
    }
    state.counters["km/h"] = run->chassis->getLinearVelocity().length() * 3.6f;
}
BENCHMARK(BM_BareBulletSteps);

}  // namespace

int main(int argc, char** argv) {
    benchsupport::RecordingReporter reporter;
    if (!benchsupport::RunBenchmarks(argc, argv, reporter)) return 1;
    const double engine = reporter.MedianNs("BM_EngineFramesWithDrivingCar");
    const double bare = reporter.MedianNs("BM_BareBulletSteps");
    if (engine > 0 && bare > 0)
        std::printf(
            "engine frame %.0f ns, bare Bullet step %.0f ns; ratio engine / bare: %.3f (target <= 1.5)\n",
            engine, bare, engine / bare);
    return 0;
}
