#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/physics/MassProperties.h"

using namespace engine::physics;

namespace {

enum class Kind { Box, Sphere, Capsule };

// One child of a body's compound: a box by its half extents, a sphere by its radius (size.x), a
// capsule along y by radius (size.x) and the length of its straight part (size.y).
struct Part {
    Kind kind;
    btVector3 size;
    btVector3 at{0, 0, 0};
    btScalar turnZ = 0;  // radians about z
};

std::unique_ptr<btCollisionShape> MakeShape(const Part& p) {
    switch (p.kind) {
        case Kind::Box:
            return std::make_unique<btBoxShape>(p.size);
        case Kind::Sphere:
            return std::make_unique<btSphereShape>(p.size.x());
        case Kind::Capsule:
            return std::make_unique<btCapsuleShape>(p.size.x(), p.size.y());
    }
    return nullptr;
}

struct Body {
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    btCompoundShape compound{true, 4};

    explicit Body(const std::vector<Part>& parts) {
        for (const Part& p : parts) {
            shapes.push_back(MakeShape(p));
            btTransform pose(btQuaternion(btVector3(0, 0, 1), p.turnZ), p.at);
            compound.addChildShape(pose, shapes.back().get());
        }
    }
};

void ExpectNear(const btVector3& actual, const btVector3& expected, const std::string& what) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4 * std::max<btScalar>(1, std::abs(expected[i])))
            << what << " axis " << i;
}

TEST(MassPropertiesTest, VolumeOfEachShape) {
    struct Case {
        const char* name;
        Part part;
        btScalar volume;  // m³
    };
    const Case cases[] = {
        {"box 2 x 4 x 6", {Kind::Box, btVector3(1, 2, 3)}, 48},
        {"box thinner than its margin", {Kind::Box, btVector3(0.01f, 1, 1)}, 0.08f},
        {"sphere of radius 2", {Kind::Sphere, btVector3(2, 0, 0)}, 4.0f / 3.0f * SIMD_PI * 8},
        // Any other shape counts as its bounds: 1 x 3 x 1.
        {"capsule", {Kind::Capsule, btVector3(0.5f, 2, 0)}, 3},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ShapeVolume(*MakeShape(c.part)), c.volume, 1e-4 * c.volume) << c.name;
}

// Solids of known inertia: each row's mass is its density times its volume.
TEST(MassPropertiesTest, InertiaOfKnownSolids) {
    const btScalar pi = SIMD_PI;
    const btScalar sphereMass = 4.0f / 3.0f * pi * 8;      // radius 2, density 1
    const btScalar twinMass = 2 * (4.0f / 3.0f * pi / 8);  // two of radius 0.5, density 1
    struct Case {
        const char* name;
        std::vector<Part> parts;
        btScalar density;   // kg/m³
        btScalar volume;    // m³ of all parts
        btVector3 inertia;  // kg·m² about the compound's origin
    };
    const Case cases[] = {
        // m (b² + c²) / 12 with m = 12.
        {"box 2 x 4 x 6", {{Kind::Box, btVector3(1, 2, 3)}}, 0.25f, 48, btVector3(52, 40, 20)},
        {"the box turned a quarter about z",
         {{Kind::Box, btVector3(1, 2, 3), {0, 0, 0}, pi / 2}},
         0.25f,
         48,
         btVector3(40, 52, 20)},
        // Parallel axes: m d² on the axes across the offset.
        {"the box 4 m up z",
         {{Kind::Box, btVector3(1, 2, 3), {0, 0, 4}}},
         0.25f,
         48,
         btVector3(244, 232, 20)},
        // 2/5 m r².
        {"sphere of radius 2",
         {{Kind::Sphere, btVector3(2, 0, 0)}},
         1,
         sphereMass,
         btVector3(1, 1, 1) * (0.4f * sphereMass * 4)},
        {"two balls 2 m apart",
         {{Kind::Sphere, btVector3(0.5f, 0, 0), {-1, 0, 0}},
          {Kind::Sphere, btVector3(0.5f, 0, 0), {1, 0, 0}}},
         1,
         twinMass,
         btVector3(0.1f, 1.1f, 1.1f) * twinMass},
        // The mass splits by volume, 8 : 1, not evenly.
        {"a 2 m cube and a 1 m cube 3 m off",
         {{Kind::Box, btVector3(1, 1, 1)}, {Kind::Box, btVector3(0.5f, 0.5f, 0.5f), {3, 0, 0}}},
         1,
         9,
         btVector3(16.0f / 3 + 1.0f / 6, 16.0f / 3 + 1.0f / 6 + 9, 16.0f / 3 + 1.0f / 6 + 9)},
        // 2/5 m r² is far below the floor of a millionth of the mass.
        {"a ball of a millimetre",
         {{Kind::Sphere, btVector3(0.001f, 0, 0)}},
         1e9f,
         4.0f / 3.0f * pi * 1e-9f,
         btVector3(1, 1, 1) * (4.0f / 3.0f * pi * 1e-6f)},
    };
    for (const Case& c : cases) {
        Body body(c.parts);
        btScalar volume = 0;
        for (const auto& shape : body.shapes) volume += ShapeVolume(*shape);
        EXPECT_NEAR(volume, c.volume, 1e-4 * c.volume) << c.name;
        ExpectNear(CompoundInertia(body.compound, c.density * c.volume), c.inertia, c.name);
    }
}

TEST(MassPropertiesTest, ABodyWithoutShapesTurnsLikeABallOfHalfAMetre) {
    btCompoundShape empty;
    ExpectNear(CompoundInertia(empty, 5), btVector3(0.5f, 0.5f, 0.5f), "empty");
}

}  // namespace
