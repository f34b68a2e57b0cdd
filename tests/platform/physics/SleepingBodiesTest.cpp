// Bodies Bullet has put to sleep: the step leaves them alone until something about them changes,
// and then it must still notice, whichever way the change was made.
#include <functional>
#include <string>

#include "PhysicsTestSupport.h"
#include "platform/core/Reflection.h"

using namespace engine;
using phystest::PhysicsTest;
using phystest::Recorder;

namespace {

// A crate asleep on the ground, inside a plain group object as the town's cones and parked cars are.
class SleepingBodyTest : public PhysicsTest {
protected:
    // The crate starts at its resting height, so the four seconds are for falling asleep, not for
    // dropping. Should it still be awake, the fatal assertion makes GoogleTest skip the test body,
    // so no test here runs on a body that was never asleep.
    void SetUp() override {
        Ground();
        group = GameObject::Create("group");
        crate = Box("crate", Vector3(0.0f, 0.5f, 0.0f));
        crate->transform().SetParent(&group->transform(), true);
        body = crate->GetComponent<Rigidbody>();
        Seconds(4.0);
        ASSERT_TRUE(body->IsSleeping());
    }

public:
    // Written as a scene file or a console command writes it: through the field table.
    void SetField(const char* field, const char* text) {
        // An ASSERT leaves only this function, which is why it returns void; a misspelt field name
        // is recorded as a failure while the calling test carries on.
        const FieldInfo* info = TypeRegistry::Find("Rigidbody")->FindField(field);
        ASSERT_NE(info, nullptr) << field;
        ASSERT_TRUE(info->set(body, text)) << field;
    }

    // Public because the lambdas in the case table are not members and reach these through a
    // SleepingBodyTest reference.
    GameObject* group = nullptr;
    GameObject* crate = nullptr;
    Rigidbody* body = nullptr;
};

// One change made to the sleeping crate and what one step must make of it.
struct WakeCase {
    // Also the suffix of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::function<void(SleepingBodyTest&)> change;
    bool wakes;
    Vector3 bodyAt;  // where the body is one step later
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in WakeCase's namespace;
// without it a failure would print the raw bytes of the struct.
void PrintTo(const WakeCase& c, std::ostream* os) {
    *os << c.name;
}

class SleepingBodyChangeTest : public SleepingBodyTest, public ::testing::WithParamInterface<WakeCase> {};

// Exactly one step lies between the change and the checks, so a change noticed a step late fails.
TEST_P(SleepingBodyChangeTest, WhatCodeDoesToASleepingBodyTakesHoldAtTheNextStep) {
    const WakeCase& c = GetParam();
    c.change(*this);
    FixedSteps(1);
    EXPECT_EQ(body->IsSleeping(), !c.wakes);
    // The tolerance leaves room for a woken body's first bit of fall: at 9.81 m/s² and a step of
    // 1/60 s, for example, that is about 0.003. It is still tight enough to tell the body's
    // position from its centre of mass, which one case shifts by 0.2.
    EXPECT_NEAR(glm::length(body->position() - c.bodyAt), 0.0f, 0.02f);
    EXPECT_NEAR(glm::length(crate->transform().position() - body->position()), 0.0f, 1e-4f)
        << "the transform shows where the body is";
}

const Vector3 kResting(0.0f, 0.5f, 0.0f);
// Well off the ground and to the side, so a crate that was not moved misses it by far. The group
// case moves the parent by kLifted - kResting = (4, 2.5, 0); with the crate's own offset of (0,
// 0.5, 0) it arrives at (4, 3, 0).
const Vector3 kLifted(4.0f, 3.0f, 0.0f);

// The first three cases must leave the crate asleep, among them a write of the mass it already
// has; the rest must wake it, whether the change came through a transform, a member or the field
// table.
INSTANTIATE_TEST_SUITE_P(
    Changes, SleepingBodyChangeTest,
    ::testing::Values(
        WakeCase{"NothingChanged", [](SleepingBodyTest&) {}, false, kResting},
        WakeCase{"SameMassWrittenAgain", [](SleepingBodyTest& t) { t.body->mass = t.body->mass; }, false,
                 kResting},
        WakeCase{"DragWritten", [](SleepingBodyTest& t) { t.body->drag = 2.0f; }, false, kResting},
        WakeCase{"OwnTransformMoved", [](SleepingBodyTest& t) { t.crate->transform().SetPosition(kLifted); },
                 true, kLifted},
        WakeCase{"GroupAboveMoved",
                 [](SleepingBodyTest& t) { t.group->transform().SetPosition(kLifted - kResting); }, true,
                 kLifted},
        WakeCase{"ReparentedInPlace",
                 [](SleepingBodyTest& t) {
                     GameObject* other = GameObject::Create("other");
                     other->transform().SetPosition(kLifted);
                     t.crate->transform().SetParent(&other->transform(), false);
                     // With no offset left, the crate sits exactly on its new parent, at kLifted.
                     t.crate->transform().SetLocalPosition(Vector3(0.0f));
                 },
                 true, kLifted},
        WakeCase{"MassWritten", [](SleepingBodyTest& t) { t.body->mass = 8.0f; }, true, kResting},
        WakeCase{"MassWrittenThroughItsField", [](SleepingBodyTest& t) { t.SetField("mass", "8"); }, true,
                 kResting},
        WakeCase{"MadeKinematic", [](SleepingBodyTest& t) { t.body->isKinematic = true; }, true, kResting},
        WakeCase{"GravitySwitchedOff", [](SleepingBodyTest& t) { t.body->useGravity = false; }, true,
                 kResting},
        WakeCase{"KeptAwakeThroughItsField", [](SleepingBodyTest& t) { t.SetField("sleepThreshold", "0"); },
                 true, kResting},
        WakeCase{"CentreOfMassMoved",
                 [](SleepingBodyTest& t) { t.body->centerOfMass = Vector3(0.0f, -0.2f, 0.0f); }, true,
                 kResting}),
    [](const auto& info) { return std::string(info.param.name); });

// The recorder joins when the crate already lies on the ground, so that old contact must not be
// reported to it, neither while asleep nor when waking makes the pair active again.
TEST_F(SleepingBodyTest, ASleepingPairStaysTouchingAndALaterLandingIsNew) {
    auto* log = crate->AddComponent<Recorder>();
    Seconds(3.0);
    body->WakeUp();
    Seconds(1.0);
    EXPECT_EQ(log->collisions, 0) << "the crate never left the ground, asleep or awake";

    // From 2.0 back to 0.5 is a fall of 1.5, which takes about 0.55 s at 9.81 m/s², so two seconds
    // cover the landing and the settling. Expecting exactly one collision also means settling must
    // not count as further landings.
    crate->transform().SetPosition(Vector3(0.0f, 2.0f, 0.0f));
    Seconds(2.0);
    EXPECT_EQ(log->collisions, 1) << "lifted and dropped, it lands again";
    EXPECT_GT(log->lastCollision.contactCount(), 0);
}

// The crate's old contact with the ground must not be counted along with the new one, hence
// exactly 1 for the crate as well.
TEST_F(SleepingBodyTest, AnotherBodyLandingOnASleeperIsANewContactForBoth) {
    auto* below = crate->AddComponent<Recorder>();
    GameObject* top = Box("top", Vector3(0.0f, 2.5f, 0.0f));
    auto* above = top->AddComponent<Recorder>();
    Seconds(2.0);
    EXPECT_EQ(below->collisions, 1);
    EXPECT_EQ(above->collisions, 1);
    EXPECT_EQ(below->lastCollision.gameObject.get(), top);
}

// A kinematic body below a dynamic one is carried by it: the write-back that moves the parent moves
// its transform, and the next step takes the kinematic body there.
TEST_F(PhysicsTest, AKinematicBodyBelowAMovingBodyFollowsIt) {
    GameObject* carrier = Box("carrier", Vector3(0.0f, 10.0f, 0.0f));
    auto* carried = carrier->GetComponent<Rigidbody>();
    carried->useGravity = false;
    carried->SetVelocity(Vector3(1.0f, 0.0f, 0.0f));
    GameObject* rider = Box("rider", Vector3(0.0f));
    rider->transform().SetParent(&carrier->transform(), false);
    // Three units to the side along z, across the direction of travel, so that the two boxes do
    // not push each other.
    rider->transform().SetLocalPosition(Vector3(0.0f, 0.0f, 3.0f));
    auto* riderBody = rider->GetComponent<Rigidbody>();
    riderBody->isKinematic = true;
    rt->RunFrames(60);
    EXPECT_NEAR(rider->transform().position().x, carrier->transform().position().x, 1e-4f);
    // The body may lag by one step of travel: at 1 m/s and 1/60 s, for example, that is 0.017,
    // within the 0.05 allowed.
    EXPECT_NEAR(glm::length(riderBody->position() - rider->transform().position()), 0.0f, 0.05f)
        << "the kinematic body is where its transform was carried, a step behind at most";
}

}  // namespace
