/*
 * Checks the ray cast that finds the ground under a vehicle's wheels, against a small scene with
 * heights that can be worked out by hand. The fixture builds the scene, and Cast sets up a
 * WheelRaycaster for the car and shoots one vertical ray in the plane z = 0. The test runs a table
 * of such rays and compares the height and normal of each hit, with NaN standing for a miss.
 * Positions in the table depend on the numbers in the fixture's constructor, so the two must be
 * changed together.
 */
#include "platform/physics/WheelRaycaster.h"

#include "PhysicsTestSupport.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"

using namespace engine;
using phystest::PhysicsTest;

namespace {

// A ground slab two kilometres wide, a ball, a box turned 45 degrees, a trigger, and a car body
// with a collider on a child object and a kinematic body below it.
class WheelRaycasterTest : public PhysicsTest {
protected:
    WheelRaycasterTest() {
        GameObject* ground = GameObject::Create("ground");
        // Half the slab's thickness below zero, which puts its top face at y = 0, the ground
        // height the table expects.
        ground->transform().SetLocalPosition(Vector3(0.0f, -0.5f, 0.0f));
        ground->AddComponent<BoxCollider>()->SetSize(Vector3(2000.0f, 1.0f, 2000.0f));
        GameObject* ball = GameObject::Create("ball");
        ball->transform().SetLocalPosition(Vector3(10.0f, 1.0f, 0.0f));
        ball->AddComponent<SphereCollider>()->SetRadius(1.0f);
        GameObject* diamond = GameObject::Create("diamond");
        diamond->transform().SetLocalPosition(Vector3(30.0f, 0.0f, 0.0f));
        // Turned about z, the box of half-size 1 stands on an edge and covers |x - 30| + |y| <=
        // sqrt(2) in the plane of the rays.
        diamond->transform().SetLocalRotation(glm::angleAxis(glm::radians(45.0f), Vector3(0.0f, 0.0f, 1.0f)));
        diamond->AddComponent<BoxCollider>()->SetSize(Vector3(2.0f));
        GameObject* zone = GameObject::Create("zone");
        zone->transform().SetLocalPosition(Vector3(-10.0f, 1.0f, 0.0f));
        zone->AddComponent<BoxCollider>()->SetIsTrigger(true);
        car = Box("car", Vector3(20.0f, 2.0f, 0.0f));
        // Nothing may move the car: its ray has to start at y = 2, inside the car's own box.
        car->GetComponent<Rigidbody>()->useGravity = false;
        GameObject* skirt = GameObject::Create("skirt");
        skirt->transform().SetParent(&car->transform(), false);
        // Centred at y = 2 - 1 = 1, between the car and the ground, so the car's ray must cross
        // it.
        skirt->transform().SetLocalPosition(Vector3(0.0f, -1.0f, 0.0f));
        skirt->AddComponent<BoxCollider>();
        // A body of its own below the car: still the car's.
        GameObject* guard = GameObject::Create("guard");
        guard->transform().SetParent(&car->transform(), false);
        guard->transform().SetLocalPosition(Vector3(0.0f, -1.4f, 0.0f));
        guard->AddComponent<BoxCollider>()->SetSize(Vector3(1.0f, 0.2f, 1.0f));
        // With its own Rigidbody the guard is not part of the native body given as ray.self;
        // ray.root is what ties it to the car.
        guard->AddComponent<Rigidbody>()->isKinematic = true;
    }

    // The nearest hit's height and normal; the height is NaN for a miss.
    std::pair<float, btVector3> Cast(float x, float fromY, float toY) {
        auto& world = physics::PhysicsWorld::Get();
        physics::WheelRaycaster ray;
        ray.physics = &world;
        ray.world = &world.dynamicsWorld();
        ray.self = world.NativeBody(*car->GetComponent<Rigidbody>());
        ray.root = &car->transform();
        btVehicleRaycaster::btVehicleRaycasterResult result;
        const btVector3 from(x, fromY, 0), to(x, toY, 0);
        if (!ray.castRay(from, to, result)) return {std::nanf(""), btVector3(0, 0, 0)};
        // The fraction must agree with the hit point: from 3 to -1 with a hit at 2 it is (3 - 2) /
        // 4 = 0.25. The division needs fromY and toY to differ.
        EXPECT_NEAR(result.m_distFraction, (fromY - result.m_hitPointInWorld.y()) / (fromY - toY), 1e-6f);
        return {result.m_hitPointInWorld.y(), result.m_hitNormalInWorld};
    }

    GameObject* car = nullptr;
};

TEST_F(WheelRaycasterTest, RaysHitSolidShapesExactlyAndPassTheCarAndTriggers) {
    // Half a unit right of the centre the edge of the box is at sqrt(2) - 0.5, about 0.914.
    const float face = std::sqrt(2.0f) - 0.5f;  // the diamond's upper right face at x = 30.5
    const float r = std::sqrt(0.5f);
    struct Case {
        const char* name;
        float x, fromY, toY;
        float height;  // NaN: no hit
        btVector3 normal;
    };
    // The two misses are close calls: one ray stops 0.01 above the ground, the other starts at the
    // ball's centre and ends before leaving it, so it never enters a surface from outside.
    const Case cases[] = {
        {"the ground, far from its centre", 900.0f, 0.3f, -0.3f, 0.0f, btVector3(0, 1, 0)},
        {"the top of the ball", 10.0f, 3.0f, -1.0f, 2.0f, btVector3(0, 1, 0)},
        {"a turned box, on its face", 30.5f, 3.0f, -1.0f, face, btVector3(r, r, 0)},
        {"through a trigger to the ground", -10.0f, 3.0f, -1.0f, 0.0f, btVector3(0, 1, 0)},
        {"through the car and its parts to the ground", 20.0f, 2.0f, -1.0f, 0.0f, btVector3(0, 1, 0)},
        {"short of the ground", 900.0f, 1.0f, 0.01f, std::nanf(""), btVector3(0, 0, 0)},
        {"from inside the ball", 10.0f, 1.0f, 0.5f, std::nanf(""), btVector3(0, 0, 0)},
    };
    for (const Case& c : cases) {
        const auto [height, normal] = Cast(c.x, c.fromY, c.toY);
        // NaN equals nothing, itself included, so a miss needs its own test and has no normal to
        // compare.
        if (std::isnan(c.height)) {
            EXPECT_TRUE(std::isnan(height)) << c.name << " hit at " << height;
            continue;
        }
        EXPECT_NEAR(height, c.height, 1e-5f) << c.name;
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(normal[i], c.normal[i], 1e-5f) << c.name << " normal " << i;
    }
}

}  // namespace
