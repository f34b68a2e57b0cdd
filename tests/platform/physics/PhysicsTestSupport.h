/*
 * Shares a fixture and a recording component between the physics tests. The fixture resets the
 * engine state, empties the journal and makes a runtime, and takes the runtime down again after
 * the test. Recorder components put on a test's objects append their callbacks to the journal,
 * which Take hands over and empties. A step counter registered with the runtime lets a test
 * advance by fixed steps instead of by frames or seconds.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/EngineReset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace phystest {

// Every physics callback (and, when asked, every FixedUpdate and Update) lands in one journal as
// "object:Event:otherObject:otherTag".
inline std::vector<std::string>& Journal() {
    // The function is inline, so all translation units share this one vector. It outlives a test,
    // which is why the fixture clears it.
    static std::vector<std::string> journal;
    return journal;
}

class Recorder : public engine::Component {
    ENGINE_COMPONENT(Recorder, engine::Component)
public:
    bool frames = false;  // also note FixedUpdate and Update
    int triggers = 0;
    int collisions = 0;
    int breaks = 0;
    float lastBreakForce = 0.0f;
    engine::Collision lastCollision;
    engine::Ref<engine::Collider> lastTrigger;
    // Run from the callbacks, to destroy or switch things off in the middle of a step.
    std::function<void()> onTrigger;
    std::function<void()> onCollision;

    void FixedUpdate() override {
        if (frames) Journal().push_back(name() + ":FixedUpdate");
    }
    void Update() override {
        if (frames) Journal().push_back(name() + ":Update");
    }
    void OnTriggerEnter(engine::Collider& other) override {
        ++triggers;
        lastTrigger = engine::Ref<engine::Collider>(&other);
        Journal().push_back(name() + ":OnTriggerEnter:" + other.name() + ":" + other.tag());
        // Runs after the count and the entry are made, and nothing of this object is read
        // afterwards, because the callback may destroy it.
        if (onTrigger) onTrigger();
    }
    void OnCollisionEnter(const engine::Collision& collision) override {
        ++collisions;
        lastCollision = collision;
        Journal().push_back(name() + ":OnCollisionEnter:" + collision.gameObject->name + ":" +
                            collision.gameObject->tag);
        if (onCollision) onCollision();
    }
    void OnJointBreak(float force) override {
        ++breaks;
        lastBreakForce = force;
        Journal().push_back(name() + ":OnJointBreak");
    }
};

// A fresh runtime per test, physics settings at their process-start values.
class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        engine::ResetEngineState(engine::ProcessStart::NewDevice);
        Journal().clear();
        rt = std::make_unique<engine::Runtime>();
        rt->AddSystem(&counter_);
    }
    ~PhysicsTest() override {
        // A test may have dropped rt already. Otherwise the runtime still refers to a member of
        // this fixture, which has to be taken out first.
        if (rt) rt->RemoveSystem(&counter_);
        rt.reset();
        engine::ResetEngineState(engine::ProcessStart::NewDevice);
    }

    std::vector<std::string> Take() { return std::exchange(Journal(), {}); }
    void Seconds(double seconds) { rt->RunFor(seconds); }
    // Whole frames until `steps` more fixed steps have run.
    void FixedSteps(int steps) {
        // Steps and frames do not line up: a frame of 1/60 s is shorter than a step of 0.02 s, so
        // some frames add none. The loop ends only if counter_ is registered with the current rt
        // and scaled time moves on.
        const int target = counter_.steps + steps;
        while (counter_.steps < target) rt->Step();
    }

    // A static slab whose top is at y = 0.
    engine::GameObject* Ground(const std::string& tag = "Ground") {
        engine::GameObject* go = engine::GameObject::Create("ground");
        go->tag = tag;
        // Half the height of 1 above a centre at -0.5 gives the top at 0.
        go->transform().SetLocalPosition(engine::Vector3(0.0f, -0.5f, 0.0f));
        go->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(40.0f, 1.0f, 40.0f));
        return go;
    }

    // With the default size, a box placed at y = 0.5 starts out just touching the slab.
    engine::GameObject* Box(const std::string& name, engine::Vector3 position, float mass = 1.0f,
                            engine::Vector3 size = engine::Vector3(1.0f)) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform().SetLocalPosition(position);
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->mass = mass;
        return go;
    }

    std::unique_ptr<engine::Runtime> rt;

private:
    struct StepCounter : engine::EngineSystem {
        int steps = 0;
        void FixedStep(float) override { ++steps; }
    } counter_;
};

}  // namespace phystest
