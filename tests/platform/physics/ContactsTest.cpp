/*
 * Runs small physics scenes and checks who is told of trigger entries and collisions, how often,
 * in what order and with what data. Each scene is built from the fixture's helpers and stepped by
 * frames or seconds, while Recorder components count what reaches them, keep the last collider or
 * collision and write lines to a shared journal. Take hands over the journal's lines and leaves it
 * empty, so a later Take shows only what is new. Hooks set on a Recorder change the scene from
 * inside a callback, which is how destruction in the middle of a step is tested.
 */
#include <algorithm>
#include <map>

#include "PhysicsTestSupport.h"
#include "platform/services/Log.h"

using namespace engine;
using phystest::Journal;
using phystest::PhysicsTest;
using phystest::Recorder;

namespace {

using ContactsTest = PhysicsTest;

// ---- triggers ----------------------------------------------------------------------------------

enum class Mover { KinematicSolid, DynamicSolid, TriggerOnKinematicBody };

// In each case exactly one of the two colliders is a trigger: the zone for the two solid movers,
// the mover itself for the third. One set of expectations then serves all three.
class TriggerEntryTest : public PhysicsTest, public ::testing::WithParamInterface<Mover> {
protected:
    // A zone two metres wide at the origin, and something that goes in and out of it.
    void SetUp() override {
        // The zone gets its collider before the mover does, and the older collider's side is
        // reported first, so this order decides the journal's order.
        zone = GameObject::Create("zone");
        zone->tag = "Zone";
        auto* box = zone->AddComponent<BoxCollider>();
        box->SetSize(Vector3(2.0f));
        box->SetIsTrigger(GetParam() != Mover::TriggerOnKinematicBody);
        zoneLog = zone->AddComponent<Recorder>();

        mover = GameObject::Create("mover");
        mover->tag = "Player";
        // The zone spans x from -1 to 1, so a sphere of radius 0.3 at -5 starts well outside it.
        mover->transform().SetLocalPosition(Vector3(-5.0f, 0.0f, 0.0f));
        auto* shape = mover->AddComponent<SphereCollider>();
        shape->SetRadius(0.3f);
        shape->SetIsTrigger(GetParam() == Mover::TriggerOnKinematicBody);
        auto* rb = mover->AddComponent<Rigidbody>();
        rb->isKinematic = GetParam() != Mover::DynamicSolid;
        // Without gravity the dynamic mover stays where MoveTo puts it, like the kinematic ones.
        rb->useGravity = false;
        moverLog = mover->AddComponent<Recorder>();
    }

    // Places the mover directly, without a sweep along the way, then runs frames so that physics
    // steps see the new position.
    void MoveTo(float x, int frames = 10) {
        mover->transform().SetLocalPosition(Vector3(x, 0.0f, 0.0f));
        rt->RunFrames(frames);
    }

    GameObject* zone = nullptr;
    GameObject* mover = nullptr;
    Recorder* zoneLog = nullptr;
    Recorder* moverLog = nullptr;
};

TEST_P(TriggerEntryTest, EachEntryIsReportedOnceToBothSidesWithTheOthersTag) {
    // Here the sphere reaches only to x = -2.7, still short of the zone's edge at -1.
    MoveTo(-3.0f);
    EXPECT_TRUE(Take().empty());

    MoveTo(0.0f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"zone:OnTriggerEnter:mover:Player",
                                                "mover:OnTriggerEnter:zone:Zone"}));
    // Each side is handed the other's collider, not its own.
    EXPECT_EQ(zoneLog->lastTrigger.get(), mover->GetComponent<Collider>());
    EXPECT_EQ(moverLog->lastTrigger.get(), zone->GetComponent<Collider>());

    // The sphere now reaches from 0.1 to 0.7, so it is still wholly inside.
    MoveTo(0.4f, 120);  // moving about inside, then staying for two seconds
    EXPECT_TRUE(Take().empty()) << "staying inside is no new entry";

    MoveTo(5.0f, 30);
    EXPECT_TRUE(Take().empty()) << "leaving is not an entry";

    MoveTo(0.0f);
    // The counters run over the whole test: one entry from the first visit and one from this.
    EXPECT_EQ(zoneLog->triggers, 2) << "coming back is";
    EXPECT_EQ(moverLog->triggers, 2);
    // Compared exactly, because even a small push out of the zone would move the dynamic mover.
    EXPECT_EQ(mover->transform().position().x, 0.0f) << "a trigger stops nothing";
}

INSTANTIATE_TEST_SUITE_P(Movers, TriggerEntryTest,
                         ::testing::Values(Mover::KinematicSolid, Mover::DynamicSolid,
                                           Mover::TriggerOnKinematicBody));

TEST_F(ContactsTest, ABodyFallsThroughATriggerAndTheTriggerSeesIt) {
    Ground();
    GameObject* zone = GameObject::Create("zone");
    zone->tag = "Zone";
    zone->transform().SetLocalPosition(Vector3(0.0f, 3.0f, 0.0f));
    zone->AddComponent<BoxCollider>()->SetIsTrigger(true);
    zone->AddComponent<Recorder>();
    GameObject* crate = Box("crate", Vector3(0.0f, 6.0f, 0.0f));
    crate->tag = "Crate";
    crate->AddComponent<Recorder>();
    // Falling 5.5 m takes about sqrt(2 * 5.5 / 9.81) = 1.06 s, which leaves nearly two seconds to
    // come to rest.
    Seconds(3.0);
    // Half the crate's height above the ground at 0: the zone at height 3 did not hold it up.
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
    auto entries = Take();
    // Counted by line and not compared whole, because the crate's Recorder also reports its
    // landing on the ground.
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "zone:OnTriggerEnter:crate:Crate"), 1);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "crate:OnTriggerEnter:zone:Zone"), 1);
}

TEST_F(ContactsTest, ADisabledTriggerIsOutAtOnceAndComesBackAsANewEntry) {
    GameObject* mover = Box("mover", Vector3(-4.0f, 0.0f, 0.0f));
    // A kinematic body is needed here: a static pair gives no trigger reports, and a dynamic one
    // would fall away.
    mover->GetComponent<Rigidbody>()->isKinematic = true;
    auto* moverLog = mover->AddComponent<Recorder>();
    GameObject* zone = GameObject::Create("zone");
    auto* trigger = zone->AddComponent<BoxCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetSize(Vector3(3.0f));
    auto* zoneLog = zone->AddComponent<Recorder>();
    // The mover hears of the entry first (its collider is older) and switches the zone off.
    moverLog->onTrigger = [trigger] { trigger->SetEnabled(false); };

    mover->transform().SetLocalPosition(Vector3(0.0f));
    rt->RunFrames(5);
    EXPECT_EQ(moverLog->triggers, 1);
    EXPECT_EQ(zoneLog->triggers, 0) << "a collider switched off mid-report is not reported";
    // The ray ends at y = 1, between the zone's top at 1.5 and the mover's at 0.5, so of the two
    // only the zone could be hit.
    EXPECT_FALSE(Physics::Raycast(Vector3(0.0f, 5.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), 4.0f))
        << "the switched-off zone (its top 3.5 down) is gone from the world; the mover's top is 4.5 down";

    // The hook has to go first, or the new entry would switch the zone off again before the zone
    // heard of it.
    moverLog->onTrigger = nullptr;
    trigger->SetEnabled(true);
    rt->RunFrames(5);
    EXPECT_EQ(moverLog->triggers, 2) << "switched back on, it is a new entry";
    // One and not two, because the first entry was cut off before the zone's turn.
    EXPECT_EQ(zoneLog->triggers, 1);
}

// ---- contacts ----------------------------------------------------------------------------------

TEST_F(ContactsTest, ALandingIsReportedOnceToBothObjectsWithTheOthersTag) {
    GameObject* ground = Ground("Ground");
    auto* groundLog = ground->AddComponent<Recorder>();
    GameObject* crate = Box("crate", Vector3(0.0f, 2.0f, 0.0f), 3.0f);
    crate->tag = "Crate";
    auto* crateLog = crate->AddComponent<Recorder>();
    Seconds(3.0);

    // The whole journal is compared, so a second report while the crate rests would fail here. The
    // ground comes first because its collider is older.
    EXPECT_EQ(Take(), (std::vector<std::string>{"ground:OnCollisionEnter:crate:Crate",
                                                "crate:OnCollisionEnter:ground:Ground"}))
        << "resting on the ground afterwards is the same contact";

    // A reference into the Recorder, which keeps the last collision it heard of. No step runs
    // after this, so it still describes the landing.
    const Collision& hit = crateLog->lastCollision;
    EXPECT_EQ(hit.collider.get(), ground->GetComponent<Collider>());
    EXPECT_EQ(hit.rigidbody.get(), nullptr) << "the ground is static";
    EXPECT_EQ(hit.transform.get(), &ground->transform());
    // Dropped 1.5 m onto the ground: about sqrt(2 g h) = 5.4 m/s, the ground coming up at it.
    EXPECT_NEAR(hit.relativeVelocity.y, 5.4f, 0.25f);
    // The relative velocity is the other object's minus the receiver's own: 0 - (-5.4) = +5.4 for
    // the crate, and the reverse for the ground further down.
    EXPECT_NEAR(hit.relativeVelocity.x, 0.0f, 1e-3f);
    // With no contacts the loop below would check nothing and the test would pass.
    ASSERT_GT(hit.contactCount(), 0);
    for (const ContactPoint& p : hit.contacts) {
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f) << "from the ground towards the crate";
        EXPECT_NEAR(p.point.y, 0.0f, 0.1f);
        EXPECT_EQ(p.thisCollider.get(), crate->GetComponent<Collider>());
        EXPECT_EQ(p.otherCollider.get(), ground->GetComponent<Collider>());
    }
    // The impulse is the one that acted on the receiver, so the crate sees it point up and the
    // ground sees it point down.
    EXPECT_GT(hit.impulse.y, 0.0f) << "the ground pushed the crate up";

    // The same contact from the ground's side: velocity, normal and impulse all change sign.
    const Collision& seen = groundLog->lastCollision;
    EXPECT_EQ(seen.collider.get(), crate->GetComponent<Collider>());
    EXPECT_EQ(seen.rigidbody.get(), crate->GetComponent<Rigidbody>());
    EXPECT_NEAR(seen.relativeVelocity.y, -hit.relativeVelocity.y, 1e-5f);
    EXPECT_NEAR(seen.contacts.front().normal.y, -1.0f, 1e-3f);
    EXPECT_LT(seen.impulse.y, 0.0f);
}

TEST_F(ContactsTest, TwoBodiesMeetingHeadOnSeeTheirClosingSpeed) {
    // Builds a ball that floats at a constant speed along x and returns its Recorder, through
    // which the test also reaches the body.
    auto ball = [&](const char* name, float x, float speed) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetLocalPosition(Vector3(x, 5.0f, 0.0f));
        go->AddComponent<SphereCollider>()->SetRadius(0.5f);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->useGravity = false;
        rb->SetVelocity(Vector3(speed, 0.0f, 0.0f));
        return go->AddComponent<Recorder>();
    };
    Recorder* left = ball("left", -3.0f, 2.0f);
    Recorder* right = ball("right", 3.0f, -2.0f);
    // The surfaces start 6 - 2 * 0.5 = 5 m apart and close at 4 m/s, so they meet after 1.25 s.
    Seconds(2.0);
    ASSERT_EQ(left->collisions, 1);
    ASSERT_EQ(right->collisions, 1);
    // The other's velocity minus its own: -2 - 2 = -4 for the left ball, and 2 - (-2) = 4 for the
    // right.
    EXPECT_NEAR(left->lastCollision.relativeVelocity.x, -4.0f, 1e-3f);
    EXPECT_NEAR(right->lastCollision.relativeVelocity.x, 4.0f, 1e-3f);
    // The normal points from the other object towards the receiver, so from right to left here.
    EXPECT_NEAR(left->lastCollision.contacts.front().normal.x, -1.0f, 1e-3f);
    EXPECT_LT(left->GetComponent<Rigidbody>()->velocity().x, 0.5f) << "and the contact stopped them";
}

struct PairCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    int kindA;  // 0 static, 1 kinematic, 2 dynamic
    bool triggerA;
    int kindB;
    bool triggerB;
    int triggerReports;    // per side
    int collisionReports;  // per side
};

class PairRulesTest : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {
protected:
    // Kind 0 gets no Rigidbody at all: a static object is a collider alone. Kinds 1 and 2 differ
    // only in isKinematic.
    Recorder* Make(const char* name, float x, int kind, bool trigger) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetLocalPosition(Vector3(x, 0.0f, 0.0f));
        go->AddComponent<BoxCollider>()->SetIsTrigger(trigger);
        if (kind > 0) {
            auto* rb = go->AddComponent<Rigidbody>();
            rb->isKinematic = kind == 1;
            // Gravity would pull a dynamic body off its partner and blur what is being tested.
            rb->useGravity = false;
        }
        return go->AddComponent<Recorder>();
    }
};

TEST_P(PairRulesTest, OverlapsAreReportedAsTheCommonEnginesDo) {
    const PairCase& c = GetParam();
    // The two are placed half a unit apart and overlap from the start, so no motion is needed to
    // cause a report.
    Recorder* a = Make("a", 0.0f, c.kindA, c.triggerA);
    Recorder* b = Make("b", 0.5f, c.kindB, c.triggerB);
    rt->RunFrames(10);
    EXPECT_EQ(a->triggers, c.triggerReports);
    EXPECT_EQ(b->triggers, c.triggerReports);
    EXPECT_EQ(a->collisions, c.collisionReports);
    EXPECT_EQ(b->collisions, c.collisionReports);
}

// The rows follow two rules. A collision is reported when neither collider is a trigger and at
// least one body is dynamic. A trigger entry is reported when at least one collider is a trigger
// and at least one side has a Rigidbody, so StaticTriggerOnStatic gives nothing while
// KinematicTriggerOnStatic gives one.
INSTANTIATE_TEST_SUITE_P(Pairs, PairRulesTest,
                         ::testing::Values(PairCase{"DynamicOnStatic", 2, false, 0, false, 0, 1},
                                           PairCase{"DynamicOnDynamic", 2, false, 2, false, 0, 1},
                                           PairCase{"DynamicOnKinematic", 2, false, 1, false, 0, 1},
                                           PairCase{"KinematicOnStatic", 1, false, 0, false, 0, 0},
                                           PairCase{"KinematicOnKinematic", 1, false, 1, false, 0, 0},
                                           PairCase{"StaticTriggerOnStatic", 0, true, 0, false, 0, 0},
                                           PairCase{"StaticTriggerOnKinematic", 0, true, 1, false, 1, 0},
                                           PairCase{"StaticTriggerOnDynamic", 0, true, 2, false, 1, 0},
                                           PairCase{"KinematicTriggerOnStatic", 1, true, 0, false, 1, 0},
                                           PairCase{"TriggerOnTrigger", 1, true, 0, true, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactsTest, ChildCollidersReportToTheirObjectAndToTheBodysObject) {
    GameObject* wall = GameObject::Create("wall");
    wall->tag = "Col";
    wall->transform().SetLocalPosition(Vector3(5.0f, 0.0f, 0.0f));
    wall->AddComponent<BoxCollider>()->SetSize(Vector3(1.0f, 4.0f, 4.0f));
    auto* wallLog = wall->AddComponent<Recorder>();

    GameObject* car = GameObject::Create("car");
    // The car has the body but no collider of its own. Its two children supply the shapes and have
    // no Rigidbody, so they count as parts of the car's body.
    auto* rb = car->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->SetVelocity(Vector3(3.0f, 0.0f, 0.0f));
    auto* carLog = car->AddComponent<Recorder>();
    GameObject* bumper = GameObject::Create("bumper", &car->transform());
    bumper->tag = "Bumper";
    // The bumper's front face is at 1 + 0.25 = 1.25 ahead of the car, and the wall's near face is
    // at 5 - 0.5 = 4.5.
    bumper->transform().SetLocalPosition(Vector3(1.0f, 0.0f, 0.0f));
    bumper->AddComponent<BoxCollider>()->SetSize(Vector3(0.5f));
    auto* bumperLog = bumper->AddComponent<Recorder>();
    GameObject* sensor = GameObject::Create("sensor", &car->transform());
    // The sensor's front is at 2.25, so it touches the wall when the car is at x = 2.25, a metre
    // before the bumper does.
    sensor->transform().SetLocalPosition(Vector3(2.0f, 0.0f, 0.0f));
    auto* sensorBox = sensor->AddComponent<BoxCollider>();
    sensorBox->SetIsTrigger(true);
    sensorBox->SetSize(Vector3(0.5f));

    float furthest = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
        rt->Step();
        // Keeps the largest x, because the car may bounce back from the wall before the loop ends.
        furthest = std::max(furthest, car->transform().position().x);
    }
    // The bumper's face reaches the wall's at x = 3.25; it may sink in by a step's travel.
    EXPECT_GT(furthest, 3.2f);
    EXPECT_LT(furthest, 3.35f) << "the bumper stopped at the wall";
    // One touch of the bumper is heard twice on the car's side: on the bumper's own object and on
    // the object that has the Rigidbody.
    EXPECT_EQ(carLog->collisions, 1);
    EXPECT_EQ(bumperLog->collisions, 1);
    EXPECT_EQ(wallLog->collisions, 1);
    EXPECT_EQ(carLog->lastCollision.gameObject->tag, "Col");
    EXPECT_EQ(wallLog->lastCollision.gameObject.get(), bumper) << "the wall sees the collider that hit it";
    // The rigidbody is the car's, although the game object in the same report is the bumper.
    EXPECT_EQ(wallLog->lastCollision.rigidbody.get(), rb);
    EXPECT_EQ(carLog->triggers, 1) << "the sensor ahead of the bumper reached the wall first";
    EXPECT_EQ(wallLog->triggers, 1);
    EXPECT_EQ(wallLog->lastTrigger.get(), sensorBox);
    EXPECT_EQ(bumperLog->triggers, 0) << "the bumper's own object is not the sensor's";
}

TEST_F(ContactsTest, TwoCompoundBodiesReportTheChildCollidersThatTouched) {
    // Two bodies of two feet each; the upper one lands square on the lower, foot on foot.
    std::map<std::string, Recorder*> feet;
    // Makes a body whose only colliders are its two feet, and files each foot's Recorder under the
    // foot's name, such as upperLeft.
    auto body = [&](const std::string& name, float y, bool kinematic) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetLocalPosition(Vector3(0.0f, y, 0.0f));
        go->AddComponent<Rigidbody>()->isKinematic = kinematic;
        for (float x : {-1.0f, 1.0f}) {
            // The feet are 2 apart and 0.8 wide, so a left foot can only land on a left one.
            GameObject* foot = GameObject::Create(name + (x < 0 ? "Left" : "Right"), &go->transform());
            foot->transform().SetLocalPosition(Vector3(x, 0.0f, 0.0f));
            foot->AddComponent<BoxCollider>()->SetSize(Vector3(0.8f));
            feet[foot->name] = foot->AddComponent<Recorder>();
        }
    };
    body("lower", 0.0f, true);
    body("upper", 2.0f, false);
    // The upper body drops 2 - 0.8 = 1.2 m, which takes about half a second.
    Seconds(1.5);
    for (const char* side : {"Left", "Right"}) {
        Recorder* up = feet[std::string("upper") + side];
        Recorder* down = feet[std::string("lower") + side];
        // Stops the test before the code below reads the first contact of a collision that did not
        // happen.
        ASSERT_EQ(up->collisions, 1) << side;
        ASSERT_EQ(down->collisions, 1) << side;
        EXPECT_EQ(up->lastCollision.gameObject->name, std::string("lower") + side);
        EXPECT_EQ(down->lastCollision.gameObject->name, std::string("upper") + side);
        EXPECT_EQ(up->lastCollision.contacts.front().thisCollider.get(), up->GetComponent<Collider>());
    }
    // Half of each foot's height, 0.4 + 0.4, above the lower body at 0.
    EXPECT_NEAR(feet["upperLeft"]->transform().position().y, 0.8f, 0.02f);
}

// ---- timing and destruction --------------------------------------------------------------------

class CallbackTimingTest : public PhysicsTest, public ::testing::WithParamInterface<double> {};

TEST_P(CallbackTimingTest, CallbacksFollowTheFixedUpdateOfTheirStepWithinTheFrame) {
    rt->SetFrameSeconds(GetParam());
    GameObject* ground = Ground();
    ground->AddComponent<Recorder>();
    GameObject* crate = Box("crate", Vector3(0.0f, 1.5f, 0.0f));
    crate->tag = "Crate";
    // Makes this Recorder write its FixedUpdate and Update lines too, which are the marks the
    // reports are placed between.
    crate->AddComponent<Recorder>()->frames = true;
    Seconds(2.0);
    auto entries = Take();
    auto enter = std::find(entries.begin(), entries.end(), "ground:OnCollisionEnter:crate:Crate");
    ASSERT_NE(enter, entries.end());
    // The check below looks one entry back, so the report must not be the first line.
    ASSERT_NE(enter, entries.begin());
    EXPECT_EQ(*(enter - 1), "crate:FixedUpdate") << "right after the step's FixedUpdate";
    ASSERT_LT(enter + 2, entries.end());
    EXPECT_EQ(*(enter + 1), "crate:OnCollisionEnter:ground:Ground");
    // Both are allowed because a long frame can run another physics step before its Update.
    EXPECT_TRUE(*(enter + 2) == "crate:Update" || *(enter + 2) == "crate:FixedUpdate")
        << "and before the frame's Update: " << *(enter + 2);
}

// A short and a long frame, so that the order does not hang on how many steps a frame runs.
INSTANTIATE_TEST_SUITE_P(FrameLengths, CallbackTimingTest, ::testing::Values(1.0 / 60.0, 0.05));

TEST_F(ContactsTest, AnObjectDestroyedByACallbackHearsNothingMoreThatStep) {
    GameObject* ground = Ground();
    auto* groundLog = ground->AddComponent<Recorder>();
    GameObject* first = Box("first", Vector3(-2.0f, 1.5f, 0.0f));
    auto* firstLog = first->AddComponent<Recorder>();
    GameObject* second = Box("second", Vector3(2.0f, 1.5f, 0.0f));
    second->AddComponent<Recorder>();
    // The hook holds a Ref and not a pointer, so it finds null once the crate is gone.
    Ref<GameObject> secondRef(second);
    // Both land in the same step; the ground's first report removes the other crate.
    groundLog->onCollision = [secondRef] {
        if (GameObject* go = secondRef.get()) DestroyImmediate(go);
    };
    Seconds(2.0);
    EXPECT_FALSE(secondRef);
    // The second crate's landing is dropped for the ground as well, not only for the destroyed
    // crate.
    EXPECT_EQ(groundLog->collisions, 1);
    EXPECT_EQ(firstLog->collisions, 1);
    // Looked up in the journal because the second crate's Recorder was destroyed with it.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "second:OnCollisionEnter:ground:Ground"), 0)
        << "destroyed with its object before it heard anything";
}

TEST_F(ContactsTest, AComponentDestroyedByAnotherComponentsCallbackIsSkipped) {
    Ground();
    GameObject* crate = Box("crate", Vector3(0.0f, 1.5f, 0.0f));
    // Components of one object hear in the order they were added, so this one runs while the
    // second still waits for its turn.
    auto* first = crate->AddComponent<Recorder>();
    auto* second = crate->AddComponent<Recorder>();
    Ref<Recorder> secondRef(second);
    first->onCollision = [secondRef] {
        if (Recorder* r = secondRef.get()) DestroyImmediate(r);
    };
    LogCapture log;
    Seconds(2.0);
    EXPECT_EQ(first->collisions, 1);
    EXPECT_FALSE(secondRef);
    // Both Recorders would write the same line, so a count of one means that the second was passed
    // over.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "crate:OnCollisionEnter:ground:Ground"), 1);
    EXPECT_EQ(log.CountErrors(), 0);
}

TEST_F(ContactsTest, AnExceptionInACallbackIsLoggedAndTheOthersStillHear) {
    GameObject* ground = Ground();
    auto* groundLog = ground->AddComponent<Recorder>();
    // The ground's collider is older, so this throws before the crate's turn comes.
    groundLog->onCollision = [] { throw NullReferenceError("nobody home"); };
    GameObject* crate = Box("crate", Vector3(0.0f, 1.5f, 0.0f));
    auto* crateLog = crate->AddComponent<Recorder>();
    LogCapture log;
    Seconds(2.0);
    // The message names the component type, the callback, the object and the exception's text.
    EXPECT_TRUE(log.Contains("Exception in Recorder.OnCollisionEnter on ground: nobody home"));
    EXPECT_EQ(crateLog->collisions, 1);
}

TEST_F(ContactsTest, DestroyingBodiesInTheMiddleOfTheSimulationIsSafe) {
    Ground();
    std::vector<Ref<GameObject>> crates;
    for (int i = 0; i < 12; ++i) {
        // Four columns of three.
        GameObject* go = Box(
            "crate" + std::to_string(i),
            Vector3(static_cast<float>(i % 4) * 1.5f - 2.25f, 1.0f + static_cast<float>(i / 4) * 1.2f, 0.0f));
        // Each crate carries a second collider on a child, so removing a body or one shape also
        // touches a compound that stays in use.
        GameObject* part = GameObject::Create("part", &go->transform());
        part->transform().SetLocalPosition(Vector3(0.0f, 0.0f, 0.6f));
        part->AddComponent<SphereCollider>()->SetRadius(0.3f);
        go->AddComponent<Recorder>();
        crates.emplace_back(go);
    }
    // Crates land on each other; bodies, parts and colliders go in every way there is.
    crates[0]->GetComponent<Recorder>()->onCollision = [&crates] {
        if (GameObject* go = crates[1].get()) DestroyImmediate(go);
    };
    // The bottom row falls half a metre in about 0.32 s, so by now, at 0.67 s, it has landed.
    rt->RunFrames(40);
    // Crates 0 to 3 are the bottom row, 4 to 7 the middle and 8 to 11 the top. Each of the next
    // lines removes something else: an object, a child's collider, a body, an object by deferred
    // Destroy, and an active state.
    DestroyImmediate(crates[2].get());
    DestroyImmediate(crates[3]->transform().GetChild(0)->GetComponent<SphereCollider>());
    DestroyImmediate(crates[4]->GetComponent<Rigidbody>());
    Destroy(crates[5].get());
    crates[6]->SetActive(false);
    rt->RunFrames(40);
    DestroyImmediate(crates[7]->GetComponent<BoxCollider>());
    Destroy(crates[8]->transform().GetChild(0)->GetComponent<SphereCollider>());
    // Switched on again only after 40 frames, so its body and colliders must rejoin a world that
    // has moved on.
    crates[6]->SetActive(true);
    Seconds(3.0);
    EXPECT_FALSE(crates[1]);
    EXPECT_FALSE(crates[2]);
    EXPECT_FALSE(crates[5]);
    // Above zero means that it still collides after coming back. The crate below it is gone, so it
    // has to land on the ground by itself.
    EXPECT_GT(crates[6]->transform().position().y, 0.0f);
    EXPECT_GT(crates[11]->transform().position().y, 0.0f) << "the rest came to rest on the ground";
    // It started at 1 + 2 * 1.2 = 3.4, so a height above 4 would mean that it was thrown upwards.
    EXPECT_LT(crates[11]->transform().position().y, 4.0f);
}

}  // namespace
