// A level-sized physics scene stepped through the engine's frames (one 0.02 s fixed step per frame:
// syncing transforms, writing bodies back, looking for new contacts and broken joints) against
// stepping the very same Bullet world bare, the same number of steps.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {

using namespace engine;

// A ground, 160 static props, 4 trigger zones, 24 crates that stay awake on the ground and
// 4 hinged doors on a kinematic frame.
void BuildLevel() {
    GameObject* ground = GameObject::Create("ground");
    ground->transform().SetLocalPosition(Vector3(0.0f, -0.5f, 0.0f));
    ground->AddComponent<BoxCollider>()->SetSize(Vector3(400.0f, 1.0f, 400.0f));
    for (int i = 0; i < 160; ++i) {
        GameObject* prop = GameObject::Create("prop");
        prop->tag = "Col";
        prop->transform().SetLocalPosition(Vector3(static_cast<float>(i % 16) * 12.0f - 90.0f, 1.0f,
                                                   static_cast<float>(i / 16) * 12.0f - 60.0f));
        prop->AddComponent<BoxCollider>()->SetSize(Vector3(2.0f));
    }
    for (int i = 0; i < 4; ++i) {
        GameObject* zone = GameObject::Create("zone");
        zone->transform().SetLocalPosition(Vector3(static_cast<float>(i) * 20.0f, 1.0f, 80.0f));
        auto* box = zone->AddComponent<BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize(Vector3(6.0f));
    }
    for (int i = 0; i < 24; ++i) {
        GameObject* crate = GameObject::Create("crate");
        crate->transform().SetLocalPosition(
            Vector3(static_cast<float>(i % 6) * 1.5f, 0.5f + static_cast<float>(i / 6) * 1.01f, 100.0f));
        crate->AddComponent<BoxCollider>();
        crate->AddComponent<Rigidbody>()->sleepThreshold = 0.0f;
    }
    GameObject* frame = GameObject::Create("frame");
    frame->transform().SetLocalPosition(Vector3(-50.0f, 3.0f, 100.0f));
    frame->AddComponent<BoxCollider>()->SetSize(Vector3(0.2f));
    frame->AddComponent<Rigidbody>()->isKinematic = true;
    for (int i = 0; i < 4; ++i) {
        GameObject* door = GameObject::Create("door");
        door->transform().SetLocalPosition(
            Vector3(-49.35f, 3.0f - static_cast<float>(i) * 0.01f, 100.0f + i * 0.3f));
        door->AddComponent<BoxCollider>()->SetSize(Vector3(1.0f, 1.0f, 0.1f));
        door->AddComponent<Rigidbody>()->sleepThreshold = 0.0f;
        auto* hinge = door->AddComponent<HingeJoint>();
        hinge->connectedBody = frame->GetComponent<Rigidbody>();
        hinge->anchor = Vector3(-0.5f, 0.0f, 0.0f);
        hinge->axis = Vector3(0.0f, 1.0f, 0.0f);
    }
}

void BM_BareBulletSteps(benchmark::State& state) {
    Runtime rt;
    rt.SetFrameSeconds(Time::kFixedDeltaTime);
    BuildLevel();
    rt.RunFrames(2);  // the bodies and joints are in the world
    btDiscreteDynamicsWorld& world = physics::PhysicsWorld::Get().dynamicsWorld();
    for (auto _ : state) {
        world.stepSimulation(Time::kFixedDeltaTime, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BareBulletSteps);

void BM_EngineFixedSteps(benchmark::State& state) {
    Runtime rt;
    rt.SetFrameSeconds(Time::kFixedDeltaTime);
    BuildLevel();
    rt.RunFrames(2);
    for (auto _ : state) {
        rt.Step();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EngineFixedSteps);

}  // namespace

BENCHMARK_MAIN();
