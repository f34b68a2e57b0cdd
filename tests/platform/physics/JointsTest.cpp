/*
 * Hangs, swings and knocks bodies held by hinge and fixed joints, and checks that the joints hold,
 * give way under load and follow changes to their bodies and fields. HangDoor builds the scene
 * most tests share; they then let physics run and compare positions, the joint's own force, torque
 * or angle, and the breaks its Recorders heard. The number of constraints in the physics world
 * shows whether a joint is really in place, apart from what its component says.
 */
#include <algorithm>
#include <cmath>

#include "PhysicsTestSupport.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/Log.h"

using namespace engine;
using phystest::PhysicsTest;
using phystest::Recorder;

namespace {

using JointsTest = PhysicsTest;

// A car door: a 10 kg board hinged at its side (vertical axis) to a kinematic car body, so the
// hinge carries the door's whole weight, about 98 N, and a twist of about 49 N m.
struct Door {
    GameObject* car;
    GameObject* door;
    // A break destroys this component and leaves the pointer dangling, so a test that looks at the
    // hinge afterwards holds a Ref.
    HingeJoint* hinge;
    // Two Recorders on the same object show that a break reaches all of its components and not
    // just the first.
    Recorder* first;
    Recorder* second;
};

// The limits are set before any step runs, so they apply from the first load on.
Door HangDoor(float breakForce, float breakTorque) {
    Door d{};
    d.car = GameObject::Create("car");
    d.car->transform().SetLocalPosition(Vector3(0.0f, 2.0f, 0.0f));
    d.car->AddComponent<BoxCollider>()->SetSize(Vector3(0.2f));
    d.car->AddComponent<Rigidbody>()->isKinematic = true;

    d.door = GameObject::Create("door");
    d.door->transform().SetLocalPosition(Vector3(0.65f, 2.0f, 0.0f));
    d.door->AddComponent<BoxCollider>()->SetSize(Vector3(1.0f, 1.0f, 0.1f));
    d.door->AddComponent<Rigidbody>()->mass = 10.0f;
    d.hinge = d.door->AddComponent<HingeJoint>();
    d.hinge->connectedBody = d.car->GetComponent<Rigidbody>();
    // The door's left edge, at x = 0.65 - 0.5 = 0.15 in the world. The car's box ends at 0.1, so
    // the two do not touch and the hinge alone carries the door.
    d.hinge->anchor = Vector3(-0.5f, 0.0f, 0.0f);
    d.hinge->axis = Vector3(0.0f, 1.0f, 0.0f);
    d.hinge->breakForce = breakForce;
    d.hinge->breakTorque = breakTorque;
    d.first = d.door->AddComponent<Recorder>();
    d.second = d.door->AddComponent<Recorder>();
    // Listens on the connected body's object, which must not hear of the break.
    d.car->AddComponent<Recorder>();
    return d;
}

struct BreakCase {
    const char* name;
    float breakForce;
    float breakTorque;
    bool breaks;
    float reported;  // what OnJointBreak receives
};

class JointBreakTest : public PhysicsTest, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(JointBreakTest, AJointBreaksOnlyUnderMoreLoadThanItTakes) {
    const BreakCase& c = GetParam();
    Door d = HangDoor(c.breakForce, c.breakTorque);
    // Taken before the run, while the hinge surely exists.
    Ref<HingeJoint> hinge(d.hinge);
    auto& world = physics::PhysicsWorld::Get();
    Seconds(1.0);
    const float gap = glm::distance(d.door->transform().position(), d.car->transform().position());
    if (c.breaks) {
        EXPECT_FALSE(hinge) << "the broken joint's component is destroyed";
        EXPECT_EQ(d.door->GetComponent<HingeJoint>(), nullptr);
        // The constraint has to leave the physics world too, not only the component its object.
        EXPECT_EQ(world.dynamicsWorld().getNumConstraints(), 0);
        EXPECT_EQ(d.first->breaks, 1);
        EXPECT_EQ(d.second->breaks, 1) << "every component of the joint's object hears of it";
        // The value handed over is the limit that was passed and not the load: 50 for a weight of
        // 98 N.
        EXPECT_EQ(d.first->lastBreakForce, c.reported);
        EXPECT_EQ(std::count(phystest::Journal().begin(), phystest::Journal().end(), "car:OnJointBreak"), 0);
        // In one second a free fall covers about 4.9 m.
        EXPECT_GT(gap, 3.0f) << "the door fell off";
    } else {
        ASSERT_TRUE(hinge);
        EXPECT_EQ(d.first->breaks, 0);
        EXPECT_EQ(world.dynamicsWorld().getNumConstraints(), 1);
        EXPECT_NEAR(gap, 0.65f, 0.02f) << "the door hangs where it was";
        EXPECT_NEAR(hinge->currentForce().y, 98.1f, 2.0f) << "holding the door's weight up";
        // The weight, half a metre out from the hinge, twists the door about -z; the hinge holds it.
        EXPECT_NEAR(hinge->currentTorque().z, 10.0f * 9.81f * 0.5f, 2.0f);
        EXPECT_NEAR(hinge->currentTorque().x, 0.0f, 1.0f);
    }
}

// The weight of 98 N lies between the limits 50 and 2000, and the twist of 49 N m lies above 10,
// so no row is a close call.
INSTANTIATE_TEST_SUITE_P(
    Loads, JointBreakTest,
    ::testing::Values(BreakCase{"WeakBreaks", 50.0f, Joint::kUnbreakable, true, 50.0f},
                      BreakCase{"StrongHolds", 2000.0f, Joint::kUnbreakable, false, 0.0f},
                      BreakCase{"UnbreakableHolds", Joint::kUnbreakable, Joint::kUnbreakable, false, 0.0f},
                      BreakCase{"TwistBreaks", Joint::kUnbreakable, 10.0f, true, 10.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JointsTest, ABreakIsReportedAfterTheContactsOfItsStep) {
    // The weak door breaks in the first step, in which a crate set into the ground touches it.
    HangDoor(50.0f, Joint::kUnbreakable);
    Ground();
    // Half a unit high on each side, the crate reaches down to -0.05, so it touches the ground
    // from the first step without having to fall.
    GameObject* crate = Box("crate", Vector3(3.0f, 0.45f, 0.0f));
    crate->AddComponent<Recorder>();
    // Exactly one step, so that both reports must come from the same one.
    FixedSteps(1);
    auto entries = Take();
    auto contact = std::find(entries.begin(), entries.end(), "crate:OnCollisionEnter:ground:Ground");
    auto broken = std::find(entries.begin(), entries.end(), "door:OnJointBreak");
    ASSERT_NE(contact, entries.end());
    ASSERT_NE(broken, entries.end());
    EXPECT_LT(contact, broken);
}

TEST_F(JointsTest, ADisabledJointLetsGoAndHoldsAgainWhereItIsOnceEnabled) {
    Door d = HangDoor(Joint::kUnbreakable, Joint::kUnbreakable);
    rt->RunFrames(10);
    d.hinge->SetEnabled(false);
    // Twelve frames are 0.2 s, in which the door falls about 0.5 * 9.81 * 0.04 = 0.2 m, to roughly
    // 1.8.
    rt->RunFrames(12);
    const float dropped = d.door->transform().position().y;
    EXPECT_LT(dropped, 1.95f);
    d.hinge->SetEnabled(true);
    Seconds(1.0);
    // The joint takes the position at the time it is enabled as its new rest. Keeping the old one
    // would pull the door back up to 2.
    EXPECT_NEAR(d.door->transform().position().y, dropped, 0.05f)
        << "it holds the door from where it hung then";
    // Disabling a joint is not reported as a break.
    EXPECT_EQ(d.first->breaks, 0);
}

struct SwingCase {
    bool useLimits;
    float largestAngle;  // at most
    float reached;       // at least
};

class HingeSwingTest : public PhysicsTest, public ::testing::WithParamInterface<SwingCase> {};

TEST_P(HingeSwingTest, AHingeTurnsAboutItsAnchorWithinItsLimits) {
    // A board hanging from a hinge at its top edge, fixed to the world, given a push about z.
    GameObject* board = GameObject::Create("board");
    board->transform().SetLocalPosition(Vector3(0.0f, 2.0f, 0.0f));
    board->AddComponent<BoxCollider>()->SetSize(Vector3(1.0f, 1.0f, 0.2f));
    auto* rb = board->AddComponent<Rigidbody>();
    // With no connectedBody set, the hinge holds the board to the world.
    auto* hinge = board->AddComponent<HingeJoint>();
    hinge->anchor = Vector3(0.0f, 0.5f, 0.0f);
    hinge->axis = Vector3(0.0f, 0.0f, 1.0f);
    // The limits below are set in both cases, and this flag alone decides whether they count.
    hinge->useLimits = GetParam().useLimits;
    hinge->limits = JointLimits{-30.0f, 30.0f};
    // Lets the joint settle into the world before the push.
    rt->RunFrames(2);
    // Turning about the anchor: the centre, half a metre below it, moves along +x.
    rb->SetAngularVelocity(Vector3(0.0f, 0.0f, 3.0f));
    // Matches the spin: 3 rad/s at half a metre from the anchor is 1.5 m/s. Any other speed would
    // have the hinge jerk the board and change the swing.
    rb->SetVelocity(Vector3(1.5f, 0.0f, 0.0f));
    FixedSteps(2);
    EXPECT_GT(hinge->angle(), 0.0f) << "turning about +z is a positive angle";
    EXPECT_GT(hinge->velocity(), 0.0f);

    float largest = 0.0f;
    for (int i = 0; i < 120; ++i) {
        rt->Step();
        // The absolute value covers the swing back to the other side as well.
        largest = std::max(largest, std::abs(hinge->angle()));
        // The anchor in the world is half a metre above the board's centre: 2 + 0.5 = 2.5.
        EXPECT_NEAR(
            glm::distance(board->transform().TransformPoint(hinge->anchor), Vector3(0.0f, 2.5f, 0.0f)), 0.0f,
            0.02f)
            << "the anchor stays put, give or take the give of a limit";
        const Vector3 axis = board->transform().rotation() * Vector3(0.0f, 0.0f, 1.0f);
        EXPECT_NEAR(axis.z, 1.0f, 1e-3f) << "and so does the axis";
    }
    // Energy gives the free swing. Per kilogram the push holds 0.5 * (1/6 + 1/4) * 9 = 1.875 J,
    // and 9.81 * 0.5 * (1 - cos a) reaches that at about 52 degrees. With limits, the bounds allow
    // two degrees either side of 30.
    EXPECT_LE(largest, GetParam().largestAngle);
    EXPECT_GE(largest, GetParam().reached);
}

// Free, the push carries it to about 52 degrees.
INSTANTIATE_TEST_SUITE_P(Limits, HingeSwingTest,
                         ::testing::Values(SwingCase{false, 56.0f, 48.0f}, SwingCase{true, 32.0f, 28.0f}));

class FixedJointTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

// The unjoined run is the control: it shows that the same knock does drive the bodies apart when
// nothing holds them.
TEST_P(FixedJointTest, AFixedJointHoldsTwoBodiesTogether) {
    const bool joined = GetParam();
    Ground();
    GameObject* a = Box("a", Vector3(0.0f, 3.0f, 0.0f));
    GameObject* b = Box("b", Vector3(1.0f, 3.0f, 0.0f), 2.0f);
    if (joined) a->AddComponent<FixedJoint>()->connectedBody = b->GetComponent<Rigidbody>();
    rt->RunFrames(5);
    // A sideways knock on one end of b only.
    b->GetComponent<Rigidbody>()->AddForceAtPosition(Vector3(0.0f, 0.0f, 8.0f), Vector3(1.5f, 3.0f, 0.0f),
                                                     ForceMode::Impulse);
    Seconds(3.0);
    const float gap = glm::distance(a->transform().position(), b->transform().position());
    // The turn of b as seen from a. Both start unrotated, so it stays near identity while the
    // joint holds.
    const Quaternion relative = glm::inverse(a->transform().rotation()) * b->transform().rotation();
    // A rotation's angle is 2 * acos(w). A quaternion and its negative are the same turn, hence
    // abs, and min keeps rounding above 1 from making acos return NaN.
    const float turned = glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(relative.w))));
    if (joined) {
        EXPECT_NEAR(gap, 1.0f, 0.02f);
        EXPECT_LT(turned, 2.0f);
        // The knock hit b alone, so a can only have moved this far through the joint.
        EXPECT_GT(std::abs(a->transform().position().z), 0.2f) << "the knock carried a along";
    } else {
        EXPECT_GT(gap, 1.5f);
    }
    EXPECT_LT(a->transform().position().y, 1.2f) << "and they came down onto the ground";
}

INSTANTIATE_TEST_SUITE_P(Joined, FixedJointTest, ::testing::Bool());

TEST_F(JointsTest, WhenTheConnectedBodyIsDestroyedTheJointHoldsToTheWorld) {
    Door d = HangDoor(Joint::kUnbreakable, Joint::kUnbreakable);
    Ref<HingeJoint> hinge(d.hinge);
    rt->RunFrames(10);
    // From here on d.car dangles and must not be used.
    DestroyImmediate(d.car);
    Seconds(1.0);
    ASSERT_TRUE(hinge);
    EXPECT_EQ(hinge->connectedBody.get(), nullptr);
    EXPECT_NEAR(d.door->transform().position().y, 2.0f, 0.05f);
    // The constraint is still there, now tied to the world instead of the destroyed body.
    EXPECT_EQ(physics::PhysicsWorld::Get().dynamicsWorld().getNumConstraints(), 1);
}

TEST_F(JointsTest, JointFieldsAreSetByNameAsText) {
    Door d = HangDoor(Joint::kUnbreakable, Joint::kUnbreakable);
    // Cleared first, so that only the set by name below can bring the connection back.
    d.hinge->connectedBody = nullptr;
    const TypeInfo& type = HingeJoint::StaticType();
    // The text for a body is its object's name, and get returns the same name.
    ASSERT_TRUE(type.FindField("connectedBody")->set(d.hinge, "car"));
    ASSERT_TRUE(type.FindField("breakForce")->set(d.hinge, "50"));
    ASSERT_TRUE(type.FindField("limits")->set(d.hinge, "(-10, 80)"));
    EXPECT_EQ(type.FindField("connectedBody")->get(d.hinge), "car");
    EXPECT_EQ(type.FindField("limits")->get(d.hinge), "(-10, 80)");
    // Limits need both numbers, and text with only one is refused.
    EXPECT_FALSE(type.FindField("limits")->set(d.hinge, "(-10)"));
    Seconds(0.5);
    // The limit of 50 set as text takes effect in the simulation: the door's 98 N breaks the
    // hinge.
    EXPECT_EQ(d.first->breaks, 1);
}

TEST_F(JointsTest, AJointWithoutABodyOnItsObjectSaysSoOnce) {
    LogCapture log;
    GameObject* go = GameObject::Create("loose");
    go->AddComponent<BoxCollider>();
    go->AddComponent<FixedJoint>();
    Seconds(1.0);
    // Many steps run in that second, yet the message comes once.
    EXPECT_EQ(log.Count("FixedJoint on loose needs a Rigidbody on the same object"), 1);

    GameObject* self = Box("selfish", Vector3(5.0f, 0.0f, 0.0f));
    self->AddComponent<HingeJoint>()->connectedBody = self->GetComponent<Rigidbody>();
    Seconds(0.5);
    EXPECT_EQ(log.Count("HingeJoint on selfish is connected to its own body"), 1);
    // Neither joint put a constraint into the world.
    EXPECT_EQ(physics::PhysicsWorld::Get().dynamicsWorld().getNumConstraints(), 0);
}

}  // namespace
