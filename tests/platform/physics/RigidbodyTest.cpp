/*
 * Checks how bodies fall, rest, sleep and answer to code, and how they enter and leave the Bullet
 * world underneath. The tests build small scenes, run them for frames, seconds or fixed steps, and
 * compare positions and speeds with values worked out for steps of 0.02 s and frames of 1/60 s.
 * Parameterised suites cover resting heights, time scales and two ways to drive a kinematic body.
 * The lifetime tests replace the runtime or the scene and count what is left in the Bullet world.
 */
#include <functional>

#include "PhysicsTestSupport.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/Log.h"

using namespace engine;
using phystest::PhysicsTest;

namespace {

using RigidbodyTest = PhysicsTest;

// ---- falling and resting -----------------------------------------------------------------------

struct RestCase {
    // Becomes part of the test's name, so it has to be unique and made of characters that gtest
    // accepts there: letters, digits and underscores.
    const char* name;
    // Builds the falling object (released around y = 3) and returns the object whose height is checked.
    std::function<GameObject*()> build;
    // Height of the object's origin, not of its collider's centre; the two differ when the
    // collider is offset or sits on a child.
    float restingHeight;
};

class RestingTest : public PhysicsTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(RestingTest, FallsUnderGravityAndRestsOnTheGround) {
    Ground();
    // The parameters are made when the tests are registered, before the fixture has a runtime.
    // That is why a case carries a function to build its object and not the object itself.
    GameObject* body = GetParam().build();
    const float start = body->transform().position().y;
    // Six frames are 0.1 s, or five steps: enough to show a drop, and far too short to land from a
    // height of 3.
    rt->RunFrames(6);
    EXPECT_LT(body->transform().position().y, start) << "the transform follows the body down";
    // The fall itself takes under a second; the rest of the time lets the body settle.
    Seconds(4.0);
    EXPECT_NEAR(body->transform().position().y, GetParam().restingHeight, 0.02f);
    EXPECT_NEAR(body->transform().position().x, 0.0f, 0.02f) << "a straight drop stays straight";
    EXPECT_NEAR(glm::length(body->GetComponent<Rigidbody>()->velocity()), 0.0f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RestingTest,
    ::testing::Values(RestCase{"UnitBox",
                               [] {
                                   GameObject* go = GameObject::Create("crate");
                                   go->transform().SetLocalPosition(Vector3(0.0f, 3.0f, 0.0f));
                                   go->AddComponent<BoxCollider>();
                                   go->AddComponent<Rigidbody>();
                                   return go;
                               },
                               0.5f},
                      RestCase{"Sphere",
                               [] {
                                   GameObject* go = GameObject::Create("ball");
                                   go->transform().SetLocalPosition(Vector3(0.0f, 3.0f, 0.0f));
                                   // The resting height follows the radius alone; the mass set
                                   // below must not change it.
                                   go->AddComponent<SphereCollider>()->SetRadius(0.25f);
                                   go->AddComponent<Rigidbody>()->mass = 2.0f;
                                   return go;
                               },
                               0.25f},
                      RestCase{"ScaledSphereTakesTheLargestAxis",
                               [] {
                                   GameObject* go = GameObject::Create("ball");
                                   go->transform().SetLocalPosition(Vector3(0.0f, 3.0f, 0.0f));
                                   // A sphere cannot stretch along one axis, so the largest scale
                                   // counts: 0.5 * 3 = 1.5.
                                   go->transform().SetLocalScale(Vector3(1.0f, 3.0f, 1.0f));
                                   go->AddComponent<SphereCollider>();
                                   go->AddComponent<Rigidbody>();
                                   return go;
                               },
                               1.5f},
                      RestCase{"BoxScaledByItsParent",
                               [] {
                                   GameObject* holder = GameObject::Create("holder");
                                   // The parent's scale acts twice: it lifts the local height of
                                   // 1.5 to 3 in the world, and it makes the box 2 high, so its
                                   // origin rests at 1.
                                   holder->transform().SetLocalScale(Vector3(2.0f));
                                   GameObject* go = GameObject::Create("crate", &holder->transform());
                                   go->transform().SetLocalPosition(Vector3(0.0f, 1.5f, 0.0f));
                                   go->AddComponent<BoxCollider>();
                                   go->AddComponent<Rigidbody>();
                                   return go;
                               },
                               1.0f},
                      RestCase{"ColliderCentreBelowTheOrigin",
                               [] {
                                   GameObject* go = GameObject::Create("crate");
                                   go->transform().SetLocalPosition(Vector3(0.0f, 3.0f, 0.0f));
                                   // The box now reaches 0.5 + 0.5 = 1 below the origin, and that
                                   // is where the origin comes to rest.
                                   go->AddComponent<BoxCollider>()->SetCenter(Vector3(0.0f, -0.5f, 0.0f));
                                   go->AddComponent<Rigidbody>();
                                   return go;
                               },
                               1.0f},
                      RestCase{"CompoundOfChildColliders",
                               [] {
                                   // Two feet below an empty body; the body rests on them, level.
                                   GameObject* go = GameObject::Create("bench");
                                   go->transform().SetLocalPosition(Vector3(0.0f, 3.0f, 0.0f));
                                   go->AddComponent<Rigidbody>()->mass = 5.0f;
                                   for (float x : {-1.0f, 1.0f}) {
                                       GameObject* foot = GameObject::Create("foot", &go->transform());
                                       // A foot of 0.5 reaches 0.25 below its centre, so its sole
                                       // is 0.75 + 0.25 = 1 below the body's origin.
                                       foot->transform().SetLocalPosition(Vector3(x, -0.75f, 0.0f));
                                       foot->AddComponent<BoxCollider>()->SetSize(Vector3(0.5f));
                                   }
                                   return go;
                               },
                               1.0f},
                      RestCase{"OffsetCentreOfMass",
                               [] {
                                   GameObject* go = GameObject::Create("crate");
                                   go->transform().SetLocalPosition(Vector3(0.0f, 3.0f, 0.0f));
                                   go->AddComponent<BoxCollider>()->SetSize(Vector3(2.0f, 1.0f, 1.0f));
                                   // Bullet moves a body by its centre of mass. The offset has to
                                   // be taken out again when the transform is written, or the
                                   // crate would seem to rest at another height than 0.5.
                                   go->AddComponent<Rigidbody>()->centerOfMass = Vector3(0.0f, -0.4f, 0.0f);
                                   return go;
                               },
                               0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// The bench has no collider of its own and stands on those of its two children, whose transforms
// have to come down with it.
TEST_F(RigidbodyTest, ChildCollidersOfACompoundKeepTheirPlaceOnTheBody) {
    Ground();
    GameObject* bench = GameObject::Create("bench");
    bench->transform().SetLocalPosition(Vector3(0.0f, 2.0f, 0.0f));
    bench->AddComponent<Rigidbody>();
    GameObject* left = GameObject::Create("left", &bench->transform());
    left->transform().SetLocalPosition(Vector3(-1.0f, 0.0f, 0.0f));
    left->AddComponent<BoxCollider>();
    GameObject* right = GameObject::Create("right", &bench->transform());
    right->transform().SetLocalPosition(Vector3(1.0f, 0.0f, 0.0f));
    right->AddComponent<BoxCollider>();
    Seconds(3.0);
    EXPECT_NEAR(left->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(right->transform().position().y, 0.5f, 0.02f);
    // The gap between the children is held to a tighter limit than their heights, because it comes
    // from their local positions and not from contact with the ground.
    EXPECT_NEAR(right->transform().position().x - left->transform().position().x, 2.0f, 1e-3f);
    // The colliders sit on the children, so the body has to be found on their parent.
    EXPECT_EQ(left->GetComponent<BoxCollider>()->attachedRigidbody(), bench->GetComponent<Rigidbody>());
}

// ---- time --------------------------------------------------------------------------------------

struct ScaleCase {
    float scale;
    float travelled;  // in 60 frames of 1/60 s at 1 m/s
};

class TimeScaleTest : public PhysicsTest, public ::testing::WithParamInterface<ScaleCase> {};

// One body drifts at a constant speed to measure the time that passed, and another falls to show
// whether gravity acted.
TEST_P(TimeScaleTest, TheWorldAdvancesWithScaledTime) {
    GameObject* go = Box("drifter", Vector3(0.0f));
    auto* rb = go->GetComponent<Rigidbody>();
    rb->useGravity = false;
    rb->SetVelocity(Vector3(1.0f, 0.0f, 0.0f));
    GameObject* faller = Box("faller", Vector3(5.0f, 10.0f, 0.0f));
    Time::SetTimeScale(GetParam().scale);
    // At scale 1 this is one second, or 50 steps of 0.02 m; at 0.5 it is 25 steps and half the
    // way.
    rt->RunFrames(60);
    EXPECT_NEAR(go->transform().position().x, GetParam().travelled, 1e-4f);
    if (GetParam().scale == 0.0f) {
        // Compared exactly, because without a step nothing may write to the transform, not even a
        // rounded copy of the same height.
        EXPECT_EQ(faller->transform().position().y, 10.0f) << "a frozen world does not move at all";
    } else {
        EXPECT_LT(faller->transform().position().y, 10.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, TimeScaleTest,
                         ::testing::Values(ScaleCase{1.0f, 1.0f}, ScaleCase{0.5f, 0.5f},
                                           ScaleCase{0.0f, 0.0f}));

// Both falls take 25 steps of 0.02 s, a drop of about 1.28 m. If the scale shortened the steps
// instead of making them rarer, 50 steps of 0.01 s would give about 1.25 m and the test would
// fail.
TEST_F(RigidbodyTest, HalfScaleTakesTwiceTheFramesForTheSameFall) {
    GameObject* a = Box("a", Vector3(0.0f, 50.0f, 0.0f));
    rt->RunFrames(30);
    const float fullSpeedDrop = 50.0f - a->transform().position().y;
    // The first box has to go before the second starts from the same place.
    DestroyImmediate(a);

    GameObject* b = Box("b", Vector3(0.0f, 50.0f, 0.0f));
    Time::SetTimeScale(0.5f);
    rt->RunFrames(60);
    EXPECT_NEAR(50.0f - b->transform().position().y, fullSpeedDrop, 1e-4f);
}

// ---- moving from code --------------------------------------------------------------------------

enum class Drive { Transform, MovePosition };

class KinematicPushTest : public PhysicsTest, public ::testing::WithParamInterface<Drive> {};

// Both ways of moving the pusher have to give the same push, so the checks are shared.
TEST_P(KinematicPushTest, AKinematicBodyMovedByCodePushesADynamicOne) {
    Ground();
    GameObject* crate = Box("crate", Vector3(0.0f, 0.5f, 0.0f));
    GameObject* pusher = Box("pusher", Vector3(-3.0f, 0.5f, 0.0f));
    auto* rb = pusher->GetComponent<Rigidbody>();
    // A kinematic body is placed by code and not by forces, yet contacts with it still move
    // dynamic bodies.
    rb->isKinematic = true;
    // 2 m/s along x for 2.5 s, one move per frame.
    for (int frame = 1; frame <= 150; ++frame) {
        // The pusher moves 2/60 m a frame, so frame 150 ends at -3 + 5 = 2.
        Vector3 target(-3.0f + 2.0f * static_cast<float>(frame) / 60.0f, 0.5f, 0.0f);
        if (GetParam() == Drive::Transform) {
            pusher->transform().SetLocalPosition(target);
        } else {
            rb->MovePosition(target);
        }
        rt->Step();
    }
    // Not every frame runs a step, so the body may trail its last target by a frame's move of
    // 0.033 m; the tolerance covers that.
    EXPECT_NEAR(pusher->transform().position().x, 2.0f, 0.05f)
        << "the kinematic body goes exactly where it is sent";
    EXPECT_NEAR(pusher->transform().position().y, 0.5f, 1e-4f) << "and nothing pushes it back";
    // With the pusher's centre at 2 its front face is at 2.5, and a crate touching it has its
    // centre at 3. The limit of 2.7 leaves room for some overlap.
    EXPECT_GT(crate->transform().position().x, 2.7f) << "the crate was pushed ahead of it";
}

INSTANTIATE_TEST_SUITE_P(Drives, KinematicPushTest, ::testing::Values(Drive::Transform, Drive::MovePosition));

TEST_F(RigidbodyTest, SettingTheTransformOfADynamicBodyPlacesItAndKeepsItsVelocity) {
    GameObject* go = Box("crate", Vector3(0.0f, 10.0f, 0.0f));
    auto* rb = go->GetComponent<Rigidbody>();
    // Half a second of fall gives about -4.9 m/s, well past the -3 asked for below.
    rt->RunFrames(30);
    const float speed = rb->velocity().y;
    ASSERT_LT(speed, -3.0f);
    // Places the body in the middle of its fall, which must move it without clearing its velocity.
    go->transform().SetLocalPosition(Vector3(7.0f, 20.0f, 0.0f));
    FixedSteps(1);
    EXPECT_NEAR(go->transform().position().x, 7.0f, 1e-4f);
    EXPECT_LT(go->transform().position().y, 20.0f);
    // In one step the body falls about 5.1 m/s * 0.02 s = 0.1 m. A larger drop would mean that
    // more than one step's motion was added.
    EXPECT_GT(go->transform().position().y, 19.8f);
    EXPECT_LT(rb->velocity().y, speed) << "it keeps falling from the new place at its speed";
}

TEST_F(RigidbodyTest, ForcesImpulsesAndVelocityChangesFollowTheirModes) {
    struct Case {
        ForceMode mode;
        float expectedSpeed;  // after one step, mass 2, a push of 10 along x
    };
    // Force and Impulse divide by the mass of 2, the other two modes do not. Force and
    // Acceleration act over one step of 0.02 s, so the four speeds are 0.1, 0.2, 5 and 10.
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        GameObject* go = Box("pushed", Vector3(0.0f, 10.0f, 0.0f), 2.0f);
        auto* rb = go->GetComponent<Rigidbody>();
        rb->useGravity = false;
        rb->AddForce(Vector3(10.0f, 0.0f, 0.0f), c.mode);
        FixedSteps(1);
        EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-4f) << FieldCodec<ForceMode>::ToText(c.mode);
        // If the push were kept for the next steps, the Force row would read 0.4 after four of
        // them.
        FixedSteps(3);
        EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-4f) << "a push acts once";
        DestroyImmediate(go);
    }
}

TEST_F(RigidbodyTest, TorqueSpinsAndForceOffTheCentreTurnsTheBody) {
    GameObject* a = Box("spun", Vector3(0.0f, 10.0f, 0.0f));
    auto* ra = a->GetComponent<Rigidbody>();
    ra->useGravity = false;
    // VelocityChange leaves the inertia out, so the spin is 3 rad/s at once.
    ra->AddTorque(Vector3(0.0f, 3.0f, 0.0f), ForceMode::VelocityChange);
    GameObject* b = Box("tapped", Vector3(5.0f, 10.0f, 0.0f));
    auto* rbB = b->GetComponent<Rigidbody>();
    rbB->useGravity = false;
    // The push acts 0.5 to the side of the centre, so its turning impulse is 0.5 about -y. A unit
    // cube of mass 1 has an inertia of 1/6, which makes about -3 rad/s, well beyond the limit of
    // -1. The centre still takes the full 1 m/s along z.
    rbB->AddForceAtPosition(Vector3(0.0f, 0.0f, 1.0f), Vector3(5.5f, 10.0f, 0.0f), ForceMode::Impulse);
    FixedSteps(1);
    EXPECT_NEAR(ra->angularVelocity().y, 3.0f, 0.01f) << "less a step of angular drag";
    EXPECT_GT(rbB->velocity().z, 0.9f);
    EXPECT_LT(rbB->angularVelocity().y, -1.0f) << "a push at +x along +z turns it about -y";
}

// Three bodies, set apart so that they do not touch, each show one setting over the same second.
TEST_F(RigidbodyTest, DragConstraintsAndGravitySwitchesShapeTheMotion) {
    GameObject* dragged = Box("dragged", Vector3(0.0f, 10.0f, 0.0f));
    auto* rd = dragged->GetComponent<Rigidbody>();
    rd->useGravity = false;
    rd->drag = 1.0f;
    rd->SetVelocity(Vector3(10.0f, 0.0f, 0.0f));

    GameObject* floating = Box("floating", Vector3(0.0f, 10.0f, 5.0f));
    floating->GetComponent<Rigidbody>()->useGravity = false;

    GameObject* rail = Box("rail", Vector3(-5.0f, 10.0f, 0.0f));
    auto* rr = rail->GetComponent<Rigidbody>();
    // Only x and z stay free to move, so the rail can slide along x but neither fall nor turn.
    rr->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
    rr->SetVelocity(Vector3(1.0f, 0.0f, 0.0f));
    // A turning impulse this large would spin a unit box fast; the check below expects none of it
    // to get through.
    rr->AddTorque(Vector3(0.0f, 0.0f, 50.0f), ForceMode::Impulse);

    // Sixty frames make one second, or 50 steps, which is the exponent used below.
    rt->RunFrames(60);
    // Each step divides the speed by (1 + drag * dt): 10 / 1.02^50 after one second.
    EXPECT_NEAR(rd->velocity().x, 10.0f / std::pow(1.02f, 50.0f), 0.01f);
    // Compared exactly: with gravity off and no push the height must not change by even a rounding
    // error.
    EXPECT_EQ(floating->transform().position().y, 10.0f);
    EXPECT_EQ(rail->transform().position().y, 10.0f) << "gravity cannot move a frozen axis";
    EXPECT_NEAR(rail->transform().position().x, -4.0f, 1e-3f);
    EXPECT_NEAR(glm::length(rr->angularVelocity()), 0.0f, 1e-6f);

    // The body has been still for a second by now, so the switch has to reach one that is at rest,
    // not only one that is moving.
    floating->GetComponent<Rigidbody>()->useGravity = true;
    // Half a second of fall is about 1.28 m, which takes it from 10 to about 8.7.
    rt->RunFrames(30);
    EXPECT_LT(floating->transform().position().y, 9.0f) << "gravity switched back on takes hold";
}

// Covers both ways out of sleep: a push wakes a sleeping body, and a threshold of 0 stops a body
// from falling asleep at all.
TEST_F(RigidbodyTest, ARestingBodyFallsAsleepAndAPushWakesIt) {
    Ground();
    GameObject* go = Box("crate", Vector3(0.0f, 0.5f, 0.0f));
    auto* rb = go->GetComponent<Rigidbody>();
    Seconds(4.0);
    EXPECT_TRUE(rb->IsSleeping());
    // On a mass of 1, 300 N over one step of 0.02 s less gravity give about 5.8 m/s upwards,
    // enough to lift the crate by 0.1 m in that step.
    rb->AddForce(Vector3(0.0f, 300.0f, 0.0f));
    FixedSteps(1);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_GT(go->transform().position().y, 0.5f);

    // Stands 3 m to the side, so the crate just thrown up does not come down on it and disturb the
    // result.
    GameObject* awake = Box("awake", Vector3(3.0f, 0.5f, 0.0f));
    awake->GetComponent<Rigidbody>()->sleepThreshold = 0.0f;
    Seconds(4.0);
    EXPECT_FALSE(awake->GetComponent<Rigidbody>()->IsSleeping()) << "a threshold of 0 keeps it awake";
}

TEST_F(RigidbodyTest, RemovingTheGroundWakesWhatRestsOnIt) {
    GameObject* ground = Ground();
    GameObject* go = Box("crate", Vector3(0.0f, 0.5f, 0.0f));
    Seconds(4.0);
    // The test means something only if the crate sleeps first; a body still awake would fall
    // without being woken.
    ASSERT_TRUE(go->GetComponent<Rigidbody>()->IsSleeping());
    Destroy(ground);
    // A free fall of one second covers about 5 m, from 0.5 down to about -4.5. A crate left asleep
    // would still be at 0.5.
    Seconds(1.0);
    EXPECT_LT(go->transform().position().y, -2.0f);
}

TEST_F(RigidbodyTest, MovingAStaticColliderFromCodeCarriesTheWorldAlong) {
    GameObject* ground = Ground();
    GameObject* go = Box("crate", Vector3(0.0f, 0.5f, 0.0f));
    Seconds(4.0);
    // The slab's top goes from 0 to -3, so a crate lying on it ends with its centre at -2.5.
    ground->transform().SetLocalPosition(Vector3(0.0f, -3.5f, 0.0f));
    Seconds(2.0);
    EXPECT_NEAR(go->transform().position().y, -2.5f, 0.02f) << "the crate fell onto the slab where it went";
}

// The child's transform hangs from the parent's, but its body moves freely in the world. Its local
// position therefore has to be worked out again whenever the parent moves.
TEST_F(RigidbodyTest, AChildBodyIsWrittenAgainstItsParentsNewPose) {
    GameObject* parent = Box("parent", Vector3(0.0f, 10.0f, 0.0f));
    parent->GetComponent<Rigidbody>()->useGravity = false;
    parent->GetComponent<Rigidbody>()->SetVelocity(Vector3(1.0f, 0.0f, 0.0f));
    GameObject* child = Box("child", Vector3(0.0f, 0.0f, 0.0f));
    // The child keeps its local values here, and the next line sets them, so it starts at (0, 10,
    // 3) in the world before any step has run.
    child->transform().SetParent(&parent->transform(), false);
    child->transform().SetLocalPosition(Vector3(0.0f, 0.0f, 3.0f));
    child->GetComponent<Rigidbody>()->useGravity = false;
    // Three seconds: long enough for the resting child to fall asleep while its parent moves on.
    rt->RunFrames(180);
    // Each body moves on its own in the world; the parent's motion does not drag the child.
    EXPECT_NEAR(parent->transform().position().x, 3.0f, 1e-3f);
    // Makes sure that the sleeping case is the one tested: the body no longer moves, yet its
    // transform still has to be written.
    EXPECT_TRUE(child->GetComponent<Rigidbody>()->IsSleeping());
    EXPECT_NEAR(child->transform().position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(child->transform().position().y, 10.0f, 1e-4f);
    EXPECT_NEAR(child->transform().position().z, 3.0f, 1e-4f);
    // The parent is now at x = 3, so staying at 0 in the world needs a local x of -3.
    EXPECT_NEAR(child->transform().localPosition().x, -3.0f, 1e-3f);
}

TEST_F(RigidbodyTest, ABodyReparentedUnderAnotherBodyIsWrittenAfterItsNewParent) {
    // The child comes first among the bodies, so only a new write order puts its parent before it.
    GameObject* child = Box("child", Vector3(0.0f, 10.0f, 3.0f));
    GameObject* parent = Box("parent", Vector3(0.0f, 10.0f, 0.0f));
    for (GameObject* go : {child, parent}) go->GetComponent<Rigidbody>()->useGravity = false;
    parent->GetComponent<Rigidbody>()->SetVelocity(Vector3(1.0f, 0.0f, 0.0f));
    child->GetComponent<Rigidbody>()->SetVelocity(Vector3(0.0f, 0.0f, 1.0f));
    rt->RunFrames(10);
    // Keeps the place in the world, so the body does not jump; only the order in which the
    // transforms are written has to change.
    child->transform().SetParent(&parent->transform(), true);
    rt->RunFrames(30);
    auto* body = child->GetComponent<Rigidbody>();
    // Were the child written before its parent, the parent's move of 0.02 m in the last step would
    // carry the child's transform along, far beyond this tolerance.
    EXPECT_NEAR(glm::length(child->transform().position() - body->position()), 0.0f, 1e-4f)
        << "the transform shows where the body is, not where it was before its parent moved";
}

// ---- bad input ---------------------------------------------------------------------------------

TEST_F(RigidbodyTest, BadNumbersAreLoggedAndLeaveTheWorldWhole) {
    // Made before the first bad value is passed in, so that it catches each message counted below.
    LogCapture log;
    Ground();
    GameObject* go = Box("crate", Vector3(0.0f, 2.0f, 0.0f));
    auto* rb = go->GetComponent<Rigidbody>();
    const float nan = std::nanf("");
    rb->SetVelocity(Vector3(nan, 0.0f, 0.0f));
    rb->AddForce(Vector3(0.0f, std::numeric_limits<float>::infinity(), 0.0f));
    rb->MovePosition(Vector3(nan));
    // Mass and gravity are assigned here without a setter call, and the world reads them again
    // over 150 steps. Even so, each bad value may bring only one message.
    rb->mass = -3.0f;
    go->GetComponent<BoxCollider>()->SetSize(Vector3(nan, 1.0f, 1.0f));
    Physics::gravity = Vector3(0.0f, nan, 0.0f);
    Seconds(3.0);
    EXPECT_NEAR(go->transform().position().y, 0.5f, 0.02f) << "it still falls and lands";
    EXPECT_EQ(log.Count("is not finite"), 5) << "velocity, force, position, size, gravity";
    EXPECT_EQ(log.Count("mass -3 is not a positive number"), 1) << "once, not every step";

    GameObject* lost = Box("lost", Vector3(0.0f, 5.0f, 0.0f));
    // Brings the body into the world with a good pose, which is the one to return to when the
    // transform is spoilt.
    FixedSteps(1);
    lost->transform().SetLocalPosition(Vector3(nan));
    Seconds(0.5);
    EXPECT_EQ(log.Count("Rigidbody on lost was moved to a pose that is not finite; ignored"), 1);
    EXPECT_TRUE(physics::IsFinite(lost->transform().position()))
        << "the next step puts it back where its body is";
    // A bad pose that got into the world could spoil its bounds and with them later queries, so a
    // ray has to find something still.
    EXPECT_TRUE(Physics::Raycast(Vector3(0.0f, 5.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f)));
}

// ---- world lifetime ----------------------------------------------------------------------------

TEST_F(RigidbodyTest, EveryRuntimeStartsWithAnEmptyFreshWorld) {
    // The reference is kept while the runtime is replaced: this object stays, and the Bullet world
    // inside it is renewed.
    auto& world = physics::PhysicsWorld::Get();
    Ground();
    Box("crate", Vector3(0.0f, 2.0f, 0.0f));
    rt->RunFrames(10);
    // One object for the slab and one for the crate.
    EXPECT_EQ(world.dynamicsWorld().getNumCollisionObjects(), 2);
    const unsigned generation = world.generation();

    rt.reset();
    EXPECT_TRUE(world.empty());
    EXPECT_EQ(world.dynamicsWorld().getNumCollisionObjects(), 0);
    // The fixture's step counter is not added to this runtime, so FixedSteps must not be used from
    // here on.
    rt = std::make_unique<Runtime>();
    Box("crate", Vector3(0.0f, 2.0f, 0.0f));
    EXPECT_NE(world.generation(), generation) << "the first entry of a run gets a new Bullet world";
    // No frame has run yet, so the box was taken in when its components were added.
    EXPECT_EQ(world.dynamicsWorld().getNumCollisionObjects(), 1);
}

TEST_F(RigidbodyTest, ASceneChangeTakesItsPhysicsObjectsOut) {
    SceneManager::Register("PhysicsYard", [] {
        GameObject* ground = GameObject::Create("ground");
        ground->AddComponent<BoxCollider>()->SetSize(Vector3(10.0f, 1.0f, 10.0f));
        GameObject* door = GameObject::Create("door");
        // The ground here is centred on the origin and its top is at 0.5, so the door hangs clear
        // of it.
        door->transform().SetLocalPosition(Vector3(0.0f, 3.0f, 0.0f));
        door->AddComponent<BoxCollider>();
        door->AddComponent<Rigidbody>();
        // Names no other body, and still counts as one constraint in the Bullet world.
        door->AddComponent<HingeJoint>();
        GameObject* zone = GameObject::Create("zone");
        auto* trigger = zone->AddComponent<SphereCollider>();
        trigger->SetIsTrigger(true);
    });
    SceneManager::Register("PhysicsEmpty", [] { GameObject::Create("nothing"); });
    auto& world = physics::PhysicsWorld::Get();
    SceneManager::LoadScene("PhysicsYard");
    rt->RunFrames(5);
    // The slab, the door and the trigger zone; the trigger takes up an object as well.
    EXPECT_EQ(world.dynamicsWorld().getNumCollisionObjects(), 3);
    EXPECT_EQ(world.dynamicsWorld().getNumConstraints(), 1);
    // The test destroys nothing itself, so leaving the scene has to remove bodies, static
    // colliders, triggers and joints alike.
    SceneManager::LoadScene("PhysicsEmpty");
    rt->RunFrames(2);
    EXPECT_TRUE(world.empty());
    EXPECT_EQ(world.dynamicsWorld().getNumCollisionObjects(), 0);
    EXPECT_EQ(world.dynamicsWorld().getNumConstraints(), 0);
}

TEST_F(RigidbodyTest, TheSameSceneRunsTheSameEveryTime) {
    // A pile of crates tumbling onto each other: any state left from an earlier run would show.
    auto run = [this] {
        Ground();
        std::vector<GameObject*> crates;
        for (int i = 0; i < 10; ++i) {
            // The remainders shift neighbours sideways so that the pile topples: crate 4 starts at
            // (0.3, 5.4, 0) and is turned 40 degrees about x.
            GameObject* go =
                Box("crate", Vector3(0.3f * static_cast<float>(i % 3), 1.0f + 1.1f * static_cast<float>(i),
                                     0.2f * static_cast<float>(i % 2)));
            go->transform().SetEulerAngles(Vector3(10.0f * static_cast<float>(i), 0.0f, 5.0f));
            crates.push_back(go);
        }
        Seconds(3.0);
        std::vector<Vector3> where;
        // The positions are copied out before the runtime goes, because the crates belong to its
        // run.
        for (GameObject* go : crates) where.push_back(go->transform().position());
        // Ends the old runtime before the next is made; a plain assignment would build the new one
        // while the old one was still alive.
        rt.reset();
        rt = std::make_unique<Runtime>();
        return where;
    };
    const auto first = run();
    const auto second = run();
    // Stops here on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Compared exactly, without a tolerance: in a pile of contacts even a tiny difference at
        // the start grows with each collision.
        EXPECT_EQ(first[i].x, second[i].x) << i;
        EXPECT_EQ(first[i].y, second[i].y) << i;
        EXPECT_EQ(first[i].z, second[i].z) << i;
    }
}

TEST_F(RigidbodyTest, TheBulletBodyIsReachableForEnginePackages) {
    GameObject* go = Box("chassis", Vector3(1.0f, 2.0f, 3.0f));
    auto* rb = go->GetComponent<Rigidbody>();
    rb->centerOfMass = Vector3(0.0f, -0.25f, 0.0f);
    rb->useGravity = false;
    auto& world = physics::PhysicsWorld::Get();
    btRigidBody* native = world.NativeBody(*rb);
    ASSERT_NE(native, nullptr) << "a body added this frame is brought in on request";
    EXPECT_EQ(world.BodyOf(native), rb);
    EXPECT_EQ(world.ColliderOf(native, 0), go->GetComponent<Collider>());
    // The box is the only collider on the body, so an index past it has to give null and not a
    // wrong collider.
    EXPECT_EQ(world.ColliderOf(native, 1), nullptr);
    // The object is at y = 2 and its centre of mass 0.25 lower, hence 1.75.
    EXPECT_NEAR(native->getCenterOfMassPosition().y(), 1.75f, 1e-5f)
        << "Bullet's origin is the centre of mass";
    // What a package does to the Bullet body shows on the transform after the step.
    native->setLinearVelocity(btVector3(0, 0, 2));
    // Fifty steps are one second, and 2 m/s take z from 3 to 5.
    FixedSteps(50);
    EXPECT_NEAR(go->transform().position().z, 5.0f, 1e-3f);
    rb->SetEnabled(false);
    // A disabled body is not brought in on request, so the pointer fetched earlier should not be
    // relied on from here.
    EXPECT_EQ(world.NativeBody(*rb), nullptr);
}

TEST_F(RigidbodyTest, GravityIsSettableByNameAndResetsWithTheClassState) {
    const TypeInfo* physics = TypeRegistry::Find("Physics");
    ASSERT_NE(physics, nullptr);
    const FieldInfo* field = physics->FindField("gravity");
    ASSERT_NE(field, nullptr);
    // Gravity belongs to the class and not to an object, so there is no instance to pass.
    ASSERT_TRUE(field->set(nullptr, "(0, -1, 0)"));
    GameObject* go = Box("feather", Vector3(0.0f, 10.0f, 0.0f));
    rt->RunFrames(60);
    // Fifty steps of symplectic Euler at 1 m/s^2: dt^2 * (1 + ... + 50).
    EXPECT_NEAR(10.0f - go->transform().position().y, 0.02f * 0.02f * 1275.0f, 1e-3f);
    // Puts the class's own fields back to their starting values; a changed gravity would otherwise
    // carry on.
    TypeRegistry::ResetClassState();
    EXPECT_EQ(field->get(nullptr), "(0, -9.81, 0)");
}

TEST_F(RigidbodyTest, DisablingABodyMakesItsCollidersStaticAndEnablingItAgainLetsItFall) {
    Ground();
    GameObject* go = Box("crate", Vector3(0.0f, 3.0f, 0.0f));
    auto* rb = go->GetComponent<Rigidbody>();
    rb->SetEnabled(false);
    Seconds(1.0);
    // Compared exactly, because without an active body nothing may write to the transform.
    EXPECT_EQ(go->transform().position().y, 3.0f);
    EXPECT_EQ(go->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f, 10.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), hit));
    EXPECT_EQ(hit.collider.get(), go->GetComponent<BoxCollider>()) << "its collider stands in the air";
    // The collider has to change from static back to part of a moving body; if it stayed static,
    // the crate would hang at 3.
    rb->SetEnabled(true);
    Seconds(2.0);
    EXPECT_NEAR(go->transform().position().y, 0.5f, 0.02f);
}

}  // namespace
