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
        zone->transform().localPosition = Vector3(1.5f, 0.0f, 0.0f);
        zone->AddComponent<BoxCollider>()->isTrigger = true;
        wall = GameObject::Create("wall");
        wall->transform().localPosition = Vector3(3.0f, 0.0f, 0.0f);
        wall->AddComponent<BoxCollider>();
        crate = Box("crate", Vector3(6.0f, 0.0f, 0.0f));
        crate->GetComponent<Rigidbody>()->useGravity = false;
    }
    GameObject* zone;
    GameObject* wall;
    GameObject* crate;
    const Vector3 origin{0.0f};
    const Vector3 along{1.0f, 0.0f, 0.0f};
};

TEST_F(RaycastTest, TheNearestColliderAlongTheRayIsHit) {
    struct Case {
        QueryTriggerInteraction triggers;
        float maxDistance;
        GameObject* expected;
        float distance;
    };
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
        if (!found || !c.expected) continue;
        EXPECT_EQ(hit.collider.get(), c.expected->GetComponent<Collider>());
        EXPECT_EQ(hit.transform(), &c.expected->transform());
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_NEAR(hit.point.x, c.distance, 1e-4f);
        EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
        EXPECT_EQ(hit.rigidbody.get(), nullptr);
    }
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
    EXPECT_EQ(Physics::RaycastAll(origin, along, 5.0f, QueryTriggerInteraction::Ignore).size(), 1u);
    EXPECT_TRUE(Physics::RaycastAll(origin, -along).empty());
}

TEST_F(RaycastTest, ARayFindsTheChildColliderOfACompoundBody) {
    GameObject* car = GameObject::Create("car");
    car->transform().localPosition = Vector3(0.0f, 5.0f, 10.0f);
    auto* rb = car->AddComponent<Rigidbody>();
    rb->useGravity = false;
    GameObject* left = GameObject::Create("left", &car->transform());
    left->transform().localPosition = Vector3(-1.0f, 0.0f, 0.0f);
    left->AddComponent<SphereCollider>();
    GameObject* right = GameObject::Create("right", &car->transform());
    right->transform().localPosition = Vector3(1.0f, 0.0f, 0.0f);
    right->AddComponent<BoxCollider>();
    for (float x : {-1.0f, 1.0f}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vector3(x, 20.0f, 10.0f), Vector3(0.0f, -1.0f, 0.0f), hit))
            << "a body added this frame is in the world for queries";
        EXPECT_EQ(hit.collider->gameObject().name, x < 0 ? "left" : "right");
        EXPECT_EQ(hit.rigidbody.get(), rb);
        EXPECT_NEAR(hit.point.y, 5.5f, 1e-3f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    }
}

TEST_F(RaycastTest, ABodyGrowingASecondColliderAndLosingItAgainIsHitOnEachOfThem) {
    GameObject* cart = Box("cart", Vector3(0.0f, 5.0f, 10.0f));
    cart->GetComponent<Rigidbody>()->useGravity = false;
    auto hitAt = [](float x) -> std::string {
        RaycastHit hit;
        if (!Physics::Raycast(Vector3(x, 20.0f, 10.0f), Vector3(0.0f, -1.0f, 0.0f), hit)) return "nothing";
        return hit.collider->gameObject().name;
    };
    rt->RunFrames(2);
    EXPECT_EQ(hitAt(0.0f), "cart");
    GameObject* rack = GameObject::Create("rack", &cart->transform());
    rack->transform().localPosition = Vector3(2.0f, 0.0f, 0.0f);
    rack->AddComponent<BoxCollider>();
    rt->RunFrames(2);
    EXPECT_EQ(hitAt(0.0f), "cart");
    EXPECT_EQ(hitAt(2.0f), "rack");
    DestroyImmediate(rack);
    rt->RunFrames(2);
    EXPECT_EQ(hitAt(0.0f), "cart");
    EXPECT_EQ(hitAt(2.0f), "nothing");
}

TEST_F(RaycastTest, FarAwayHitsKeepTheirPrecision) {
    GameObject* far = GameObject::Create("far");
    far->transform().localPosition = Vector3(2000.0f, 0.0f, 0.0f);
    far->AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(1000.0f, 0.0f, 0.0f), along, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "far");
    EXPECT_NEAR(hit.distance, 999.5f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast(Vector3(3000.0f, 0.0f, 0.0f), along)) << "past everything";
    EXPECT_TRUE(Physics::Raycast(Vector3(-5000.0f, 0.0f, 0.0f), along)) << "from outside the world's bounds";
}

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
