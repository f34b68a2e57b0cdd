/*
 * Checks ray queries against a small world of three unit boxes on the x axis, whose near faces lie
 * 1, 2.5 and 5.5 from the origin. The fixture builds them anew for each test, and several tests
 * put further objects at y = 10 or z = 10, where their rays pass clear of the first three. Some
 * tests check trigger handling, distance limits, order and the data of a hit. Others add, move,
 * change or destroy colliders and cast again, running steps or frames in between where the change
 * has to reach the physics world first.
 */
#include <functional>
#include <string>

#include "PhysicsTestSupport.h"
#include "platform/services/Log.h"

using namespace engine;
using phystest::PhysicsTest;

namespace {

// Along +x from the origin: a trigger, a wall, and a crate on a body.
class RaycastTest : public PhysicsTest {
protected:
    RaycastTest() {
        zone = GameObject::Create("zone");
        zone->transform().SetLocalPosition(Vector3(1.5f, 0.0f, 0.0f));
        zone->AddComponent<BoxCollider>()->SetIsTrigger(true);
        wall = GameObject::Create("wall");
        wall->transform().SetLocalPosition(Vector3(3.0f, 0.0f, 0.0f));
        wall->AddComponent<BoxCollider>();
        crate = Box("crate", Vector3(6.0f, 0.0f, 0.0f));
        // Without gravity the crate stays on the line of the ray however many steps a test runs.
        crate->GetComponent<Rigidbody>()->useGravity = false;
    }
    GameObject* zone;
    GameObject* wall;
    GameObject* crate;
    const Vector3 origin{0.0f};
    const Vector3 along{1.0f, 0.0f, 0.0f};
};

// Each row casts twice, with and without the hit data, and both forms have to agree.
TEST_F(RaycastTest, TheNearestColliderAlongTheRayIsHit) {
    struct Case {
        QueryTriggerInteraction triggers;
        float maxDistance;
        GameObject* expected;
        float distance;
    };
    // The last two rows stop just short of a face: 0.9 does not reach the zone at 1, and 2.4 does
    // not reach the wall at 2.5 once the zone is ignored.
    const Case cases[] = {
        {QueryTriggerInteraction::UseGlobal, Physics::kInfinity, zone, 1.0f},
        {QueryTriggerInteraction::Ignore, Physics::kInfinity, wall, 2.5f},
        {QueryTriggerInteraction::Collide, 0.9f, nullptr, 0.0f},
        {QueryTriggerInteraction::Ignore, 2.4f, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        bool found = Physics::Raycast(origin, along, hit, c.maxDistance, c.triggers);
        EXPECT_EQ(found, c.expected != nullptr) << c.distance;
        EXPECT_EQ(Physics::Raycast(origin, along, c.maxDistance, c.triggers), found);
        // On a miss there is no hit to compare, and a hit where none was expected has already
        // failed above; going on would dereference a null expected.
        if (!found || !c.expected) continue;
        EXPECT_EQ(hit.collider.get(), c.expected->GetComponent<Collider>());
        EXPECT_EQ(hit.transform(), &c.expected->transform());
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_NEAR(hit.point.x, c.distance, 1e-4f);
        EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
        // The zone and the wall carry no Rigidbody, so a hit on either reports none.
        EXPECT_EQ(hit.rigidbody.get(), nullptr);
    }
    // The next cast names no trigger mode, so this switch decides: the zone at 1 is passed over
    // and the wall is hit.
    Physics::queriesHitTriggers = false;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(origin, along * 3.0f, hit));
    EXPECT_EQ(hit.collider.get(), wall->GetComponent<Collider>())
        << "triggers off for queries; any direction length";
}

TEST_F(RaycastTest, RaycastAllReturnsEveryColliderNearestFirst) {
    auto hits = Physics::RaycastAll(origin, along);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider.get(), zone->GetComponent<Collider>());
    EXPECT_EQ(hits[1].collider.get(), wall->GetComponent<Collider>());
    EXPECT_EQ(hits[2].collider.get(), crate->GetComponent<Collider>());
    EXPECT_NEAR(hits[2].distance, 5.5f, 1e-4f);
    EXPECT_EQ(hits[2].rigidbody.get(), crate->GetComponent<Rigidbody>());
    // Within 5 lie the zone at 1 and the wall at 2.5, and ignoring triggers leaves the wall alone.
    EXPECT_EQ(Physics::RaycastAll(origin, along, 5.0f, QueryTriggerInteraction::Ignore).size(), 1u);
    EXPECT_TRUE(Physics::RaycastAll(origin, -along).empty());
}

// Two child colliders share the body on their parent. A hit has to name the child that was struck,
// yet report the parent's body.
TEST_F(RaycastTest, ARayFindsTheChildColliderOfACompoundBody) {
    GameObject* car = GameObject::Create("car");
    car->transform().SetLocalPosition(Vector3(0.0f, 5.0f, 10.0f));
    auto* rb = car->AddComponent<Rigidbody>();
    rb->useGravity = false;
    GameObject* left = GameObject::Create("left", &car->transform());
    left->transform().SetLocalPosition(Vector3(-1.0f, 0.0f, 0.0f));
    left->AddComponent<SphereCollider>();
    GameObject* right = GameObject::Create("right", &car->transform());
    right->transform().SetLocalPosition(Vector3(1.0f, 0.0f, 0.0f));
    right->AddComponent<BoxCollider>();
    for (float x : {-1.0f, 1.0f}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vector3(x, 20.0f, 10.0f), Vector3(0.0f, -1.0f, 0.0f), hit))
            << "a body added this frame is in the world for queries";
        EXPECT_EQ(hit.collider->gameObject().name, x < 0 ? "left" : "right");
        EXPECT_EQ(hit.rigidbody.get(), rb);
        // The default sphere and the default box both reach 0.5 above their centre, so at a body
        // height of 5 either top is at 5.5.
        EXPECT_NEAR(hit.point.y, 5.5f, 1e-3f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    }
}

// The body goes from one collider to two and back to one, and the rays check that what it is made
// of follows each time.
TEST_F(RaycastTest, ABodyGrowingASecondColliderAndLosingItAgainIsHitOnEachOfThem) {
    GameObject* cart = Box("cart", Vector3(0.0f, 5.0f, 10.0f));
    cart->GetComponent<Rigidbody>()->useGravity = false;
    // Drops a ray at the given x through the cart's plane at z = 10 and names the object it meets
    // first.
    auto hitAt = [](float x) -> std::string {
        RaycastHit hit;
        if (!Physics::Raycast(Vector3(x, 20.0f, 10.0f), Vector3(0.0f, -1.0f, 0.0f), hit)) return "nothing";
        return hit.collider->gameObject().name;
    };
    // Two frames last 0.033 s, longer than a step of 0.02 s, so at least one step runs.
    rt->RunFrames(2);
    EXPECT_EQ(hitAt(0.0f), "cart");
    GameObject* rack = GameObject::Create("rack", &cart->transform());
    rack->transform().SetLocalPosition(Vector3(2.0f, 0.0f, 0.0f));
    rack->AddComponent<BoxCollider>();
    rt->RunFrames(2);
    EXPECT_EQ(hitAt(0.0f), "cart");
    EXPECT_EQ(hitAt(2.0f), "rack");
    DestroyImmediate(rack);
    rt->RunFrames(2);
    EXPECT_EQ(hitAt(0.0f), "cart");
    // The cart reaches only 0.5 to each side, so with the rack gone nothing is left at x = 2.
    EXPECT_EQ(hitAt(2.0f), "nothing");
}

// Each way code can move a static collider, or what it hangs from, is seen by the next step.
TEST_F(RaycastTest, AStaticColliderMovedByAnyPathIsHitAtItsNewPlaceNextStep) {
    struct Case {
        const char* path;
        Vector3 holderAt;  // where the wall's parent starts
        Vector3 wallAt;    // the wall's local position; null parent when holderAt is not used
        bool parented;
        std::function<void(Transform& holder, Transform& wall)> move;  // ends the wall at (3, 10, 0)
    };
    // The walls start no higher than y = 4, with their tops at 4.5 or below, so the ray at y = 10
    // misses them until the move. The last row gives the wall a parent at y = 10 and keeps its
    // local position, which lifts it by 10.
    const Case cases[] = {
        {"SetLocalPosition",
         {},
         {3, 0, 0},
         false,
         [](Transform&, Transform& w) {
             w.SetLocalPosition({3, 10, 0});
         }},
        {"SetPosition",
         {0, 4, 0},
         {3, 0, 0},
         true,
         [](Transform&, Transform& w) {
             // This is a world position: under a parent at y = 4 the local height has to become 6.
             w.SetPosition({3, 10, 0});
         }},
        {"Translate",
         {},
         {3, 0, 0},
         false,
         [](Transform&, Transform& w) {
             w.Translate({0, 10, 0});
         }},
        {"field by name",
         {},
         {3, 0, 0},
         false,
         [](Transform&, Transform& w) {
             // Goes through the type's field table with the value as text. A failed ASSERT_TRUE
             // returns from this lambda only, and compiles here because the lambda returns
             // nothing.
             ASSERT_TRUE(
                 Transform::StaticType().FindField("localPosition")->set(&w, ToString(Vector3(3, 10, 0))));
         }},
        {"parent moved",
         {0, 4, 0},
         {3, 0, 0},
         true,
         [](Transform& h, Transform&) {
             h.SetLocalPosition({0, 10, 0});
         }},
        {"parent rotated",
         {0, 7, 0},
         {3, -3, 0},
         true,
         [](Transform& h, Transform&) {
             // A quarter turn about z takes the local (3, -3) to (3, 3), and the holder's height
             // of 7 lifts that to (3, 10).
             h.Rotate({0, 0, 90});
         }},
        {"parent scaled",
         {0, 0, 0},
         {3, 1, 0},
         true,
         [](Transform& h, Transform&) {
             // The local height of 1 becomes 10. The box grows to 10 high as well, but its face
             // towards the ray stays at x = 2.5.
             h.SetLocalScale({1, 10, 1});
         }},
        {"new parent",
         {0, 10, 0},
         {3, 0, 0},
         false,
         [](Transform& h, Transform& w) { w.SetParent(&h, false); }},
    };
    const Vector3 rayFrom(0, 10, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        GameObject* holder = GameObject::Create("holder");
        holder->transform().SetLocalPosition(c.holderAt);
        GameObject* mover = GameObject::Create("mover", c.parented ? &holder->transform() : nullptr);
        mover->transform().SetLocalPosition(c.wallAt);
        auto* box = mover->AddComponent<BoxCollider>();
        // The collider has to be in the world at its old place first. Otherwise the row would test
        // how a new collider enters rather than how a known one moves.
        FixedSteps(1);
        ASSERT_FALSE(Physics::Raycast(rayFrom, along, 10.0f));
        c.move(holder->transform(), mover->transform());
        FixedSteps(1);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(rayFrom, along, hit, 10.0f));
        EXPECT_EQ(hit.collider.get(), box);
        EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
        // Both go at once, so that the next row's first cast finds the line clear.
        DestroyImmediate(mover);
        DestroyImmediate(holder);
    }
}

// A setting changed in a world where nothing else moved, by its setter or by name, is seen by the
// next step.
TEST_F(RaycastTest, AColliderSettingChangedInAStillWorldTakesEffectNextStep) {
    // Looks the field up on the collider's runtime type, so that one helper finds size on a box
    // and radius on a sphere.
    auto byName = [](Collider& c, const char* field, const std::string& text) {
        const FieldInfo* info = c.GetType().FindField(field);
        ASSERT_NE(info, nullptr) << field;
        ASSERT_TRUE(info->set(&c, text)) << field;
    };
    struct Case {
        const char* path;
        bool sphere;
        std::function<void(Collider&)> change;
        float distance;  // along the ray from (0, 10, 0), or below 0 for no solid hit
    };
    // Each visible change brings the near face from 2.5 to 1.5: a width of 3 gives 3 - 1.5, a
    // centre moved by -1 gives 3 - 1 - 0.5, and a radius of 1.5 gives 3 - 1.5. A collider turned
    // into a trigger drops out, because the query ignores triggers.
    const Case cases[] = {
        {"SetSize", false,
         [](Collider& c) {
             static_cast<BoxCollider&>(c).SetSize({3, 1, 1});
         },
         1.5f},
        {"size by name", false, [&](Collider& c) { byName(c, "size", ToString(Vector3(3, 1, 1))); }, 1.5f},
        {"SetCenter", false,
         [](Collider& c) {
             c.SetCenter({-1, 0, 0});
         },
         1.5f},
        {"center by name", false, [&](Collider& c) { byName(c, "center", ToString(Vector3(-1, 0, 0))); },
         1.5f},
        {"SetIsTrigger", false, [](Collider& c) { c.SetIsTrigger(true); }, -1.0f},
        {"isTrigger by name", false, [&](Collider& c) { byName(c, "isTrigger", "true"); }, -1.0f},
        {"SetRadius", true, [](Collider& c) { static_cast<SphereCollider&>(c).SetRadius(1.5f); }, 1.5f},
        {"radius by name", true, [&](Collider& c) { byName(c, "radius", "1.5"); }, 1.5f},
    };
    const Vector3 rayFrom(0, 10, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        GameObject* probe = GameObject::Create("probe");
        probe->transform().SetLocalPosition({3, 10, 0});
        Collider* shape = c.sphere ? static_cast<Collider*>(probe->AddComponent<SphereCollider>())
                                   : probe->AddComponent<BoxCollider>();
        // The first steps take the new collider in, so the change below meets a world that is
        // already still.
        FixedSteps(3);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(rayFrom, along, hit, 10.0f, QueryTriggerInteraction::Ignore));
        EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
        c.change(*shape);
        FixedSteps(1);
        const bool found = Physics::Raycast(rayFrom, along, hit, 10.0f, QueryTriggerInteraction::Ignore);
        EXPECT_EQ(found, c.distance >= 0.0f);
        if (found) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        }
        DestroyImmediate(probe);
    }
}

// Nothing is moved from code while the cart falls, and its trigger still goes down with it.
TEST_F(RaycastTest, ATriggerRidingOnAFallingBodyFollowsIt) {
    GameObject* cart = Box("cart", Vector3(0.0f, 20.0f, 10.0f));
    GameObject* sensor = GameObject::Create("sensor", &cart->transform());
    sensor->transform().SetLocalPosition(Vector3(3.0f, 0.0f, 0.0f));
    sensor->AddComponent<BoxCollider>()->SetIsTrigger(true);
    // Half a second of falling covers about 9.81 * 0.02^2 * (1 + ... + 25) = 1.28 m and ends near
    // 4.9 m/s. One step at that speed is about 0.1 m, which the 0.15 m allowed below covers.
    FixedSteps(25);
    const float fallen = 20.0f - sensor->transform().position().y;
    ASSERT_GT(fallen, 1.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(3.0f, 30.0f, 10.0f), Vector3(0.0f, -1.0f, 0.0f), hit, 40.0f,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider.get(), sensor->GetComponent<Collider>());
    // The trigger follows at the start of each step, so it is at most one step's fall behind.
    EXPECT_NEAR(hit.point.y, sensor->transform().position().y + 0.5f, 0.15f);
}

TEST_F(RaycastTest, FarAwayHitsKeepTheirPrecision) {
    GameObject* far = GameObject::Create("far");
    far->transform().SetLocalPosition(Vector3(2000.0f, 0.0f, 0.0f));
    far->AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(1000.0f, 0.0f, 0.0f), along, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "far");
    // The near face is at 1999.5. Floats near 2000 are about 0.00012 apart, so the tolerance
    // leaves room for only a few of those spacings.
    EXPECT_NEAR(hit.distance, 999.5f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast(Vector3(3000.0f, 0.0f, 0.0f), along)) << "past everything";
    // The ray starts far to the left of all the boxes and meets the zone first.
    EXPECT_TRUE(Physics::Raycast(Vector3(-5000.0f, 0.0f, 0.0f), along)) << "from outside the world's bounds";
}

// A zero direction, a start that is not a number and a negative length each have to give a plain
// miss. The log is checked for the first two.
TEST_F(RaycastTest, BadRaysAreLoggedAndMissEverything) {
    LogCapture log;
    EXPECT_FALSE(Physics::Raycast(origin, Vector3(0.0f)));
    EXPECT_FALSE(Physics::Raycast(Vector3(std::nanf(""), 0.0f, 0.0f), along));
    EXPECT_FALSE(Physics::Raycast(origin, along, -1.0f));
    EXPECT_TRUE(log.Contains("Physics.Raycast from (0, 0, 0): the direction is zero"));
    EXPECT_TRUE(log.Contains("the ray is not finite"));
}

TEST_F(RaycastTest, AnEmptyWorldHasNothingToHit) {
    DestroyImmediate(zone);
    DestroyImmediate(wall);
    DestroyImmediate(crate);
    EXPECT_FALSE(Physics::Raycast(origin, along));
}

}  // namespace
