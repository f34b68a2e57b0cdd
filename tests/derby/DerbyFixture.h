#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "derby/DamageManager.h"
#include "derby/JointsManager.h"
#include "derby/MirrorBreak.h"
#include "derby/PartRenderer.h"
#include "game/ProcessReset.h"
#include "platform/core/Reflection.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/services/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace derbytest {

// Counts the joint breaks its object hears of.
class BreakProbe : public engine::Component {
    ENGINE_COMPONENT(BreakProbe, engine::Component)
public:
    int breaks = 0;
    void OnJointBreak(float) override { ++breaks; }
};

// The damage panel as the gameplay screen has it: tagged "DamageManager", a percentage text, five
// white zones and the vehicle's smoke (shown until the panel starts).
struct Panel {
    engine::GameObject* go = nullptr;
    zunk::DamageManager* manager = nullptr;
    engine::Text* text = nullptr;
    engine::Image* zones[5] = {};
    engine::GameObject* smoke = nullptr;

    // Which zones are red, as "1...5" digits ("" for none), to compare whole rows of a table.
    std::string RedZones() const {
        std::string red;
        for (int i = 0; i < 5; ++i)
            if (zones[i]->color == engine::Color::red()) red += std::to_string(i + 1);
        return red;
    }
};

// One kind of breakable part on the test car, and how it is knocked off.
struct PartSpec {
    std::string name;
    engine::Vector3 position;
    engine::Vector3 size;
    float mass;
    bool hinge;
    bool fixed;
    bool mirror;
    float breakForce;
    engine::Vector3 knock;  // direction the part is knocked along
};

struct Part {
    engine::GameObject* go = nullptr;
    zunk::JointsManager* joints = nullptr;
    zunk::MirrorBreak* mirror = nullptr;
    zunk::PartRenderer* renderer = nullptr;
    engine::Image* image = nullptr;  // the part's picture on the panel
    BreakProbe* probe = nullptr;
};

// A fresh runtime per test with class-wide state at its process-start values.
class DerbyTest : public ::testing::Test {
protected:
    DerbyTest() {
        zunk::ResetProcessState(engine::ProcessStart::NewDevice);
        rt = std::make_unique<engine::Runtime>();
        rt->AddSystem(&sampler_);
    }
    ~DerbyTest() override {
        rt->RemoveSystem(&sampler_);
        rt.reset();
        zunk::ResetProcessState(engine::ProcessStart::NewDevice);
    }

    Panel MakePanel(bool active = true);
    // A kinematic car body 2 x 1 x 4 m, its centre 2 m up, and a part on it built from `spec`.
    engine::GameObject* Car();
    Part AddPart(engine::GameObject& car, const PartSpec& spec);
    // A 4 kg ball flying at the part along the spec's knock direction.
    void Throw(const Part& part, const PartSpec& spec);

    // Runs whole frames until `steps` more fixed steps have run.
    void FixedSteps(int steps);
    // Called after every fixed step, once the physics has stepped and reported.
    void OnEachStep(std::function<void()> sample) { sampler_.sample = std::move(sample); }

    std::unique_ptr<engine::Runtime> rt;

private:
    // Local systems step after the process-wide physics world.
    struct Sampler : engine::EngineSystem {
        int steps = 0;
        std::function<void()> sample;
        void FixedStep(float) override {
            ++steps;
            if (sample) sample();
        }
    } sampler_;
};

}  // namespace derbytest
