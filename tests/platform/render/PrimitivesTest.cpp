/*
 * Checks the geometry of the built-in shapes and how they are looked up. The parameterised test
 * runs the same surface, winding and size checks on each listed shape, with the plane as the one
 * flat exception. The plain test goes from a name to a type to a mesh and expects the same mesh on
 * each request.
 */
#include <gtest/gtest.h>

#include "platform/render/Primitives.h"

using namespace engine;

namespace {

class PrimitiveShapeTest : public ::testing::TestWithParam<PrimitiveType> {};

// Every normal has unit length and points away from the inside; every triangle winds
// counter-clockwise seen from outside, matching its normals; the shape fills the unit box.
TEST_P(PrimitiveShapeTest, NormalsAreUnitOutwardAndMatchTheWinding) {
    const auto mesh = PrimitiveMesh(GetParam());
    ASSERT_TRUE(mesh);
    ASSERT_FALSE(mesh->indices().empty());
    ASSERT_EQ(mesh->indices().size() % 3, 0u);
    const auto& v = mesh->vertices();
    // The mean of the vertices serves as a point inside the solid. For the plane that point lies
    // in the surface itself, so there is no inside to point away from and the outward check is
    // skipped.
    Vector3 inside(0.0f);
    for (const Vertex& vertex : v) inside += vertex.position;
    inside /= static_cast<float>(v.size());
    const bool flat = GetParam() == PrimitiveType::Plane;

    for (const Vertex& vertex : v) {
        EXPECT_NEAR(glm::length(vertex.normal), 1.0f, 1e-5f);
        if (!flat) {
            // The small negative limit lets rounding through where a normal is almost at right
            // angles to the offset.
            EXPECT_GE(glm::dot(vertex.normal, vertex.position - inside), -1e-5f);
        }
        EXPECT_TRUE(vertex.uv.x >= 0.0f && vertex.uv.x <= 1.0f && vertex.uv.y >= 0.0f && vertex.uv.y <= 1.0f);
    }
    for (std::size_t i = 0; i < mesh->indices().size(); i += 3) {
        // Checked access turns an index past the vertex list into a test failure instead of a
        // stray read.
        const Vertex& a = v.at(mesh->indices()[i]);
        const Vertex& b = v.at(mesh->indices()[i + 1]);
        const Vertex& c = v.at(mesh->indices()[i + 2]);
        // Swapping two corners flips the sign of this vector, which is how wrong winding shows.
        // Its length is twice the triangle's area, so the next check also rejects triangles with
        // coinciding or collinear corners.
        const Vector3 face = glm::cross(b.position - a.position, c.position - a.position);
        ASSERT_GT(glm::length(face), 1e-7f) << "degenerate triangle at " << i;
        EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f)
            << "triangle " << i << " winds inwards";
    }
    const Bounds& bounds = mesh->bounds();
    const Vector3 expectedMax(0.5f, flat ? 0.0f : 0.5f, 0.5f);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(bounds.max[axis], expectedMax[axis], 1e-5f);
        EXPECT_NEAR(bounds.min[axis], -expectedMax[axis], 1e-5f);
    }
}

// The shape's name becomes the end of the test's name, so it must be unique and hold only
// characters the test framework accepts there.
INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveShapeTest,
                         ::testing::Values(PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Cylinder,
                                           PrimitiveType::Plane, PrimitiveType::Wedge, PrimitiveType::Cone),
                         [](const auto& info) { return std::string(PrimitiveName(info.param)); });

TEST(PrimitivesTest, EachShapeIsOneSharedMeshFoundByItsName) {
    for (const char* name : {"Box", "Sphere", "Cylinder", "Plane", "Wedge", "Cone"}) {
        const auto type = PrimitiveByName(name);
        ASSERT_TRUE(type) << name;
        // Compares the returned handles, not the geometry: building an equal mesh per call would
        // fail.
        EXPECT_EQ(PrimitiveMesh(*type), PrimitiveMesh(*type));
        EXPECT_EQ(PrimitiveMesh(*type)->name(), name);
    }
    EXPECT_FALSE(PrimitiveByName("Teapot"));
    EXPECT_NE(PrimitiveMesh(PrimitiveType::Box)->id(), PrimitiveMesh(PrimitiveType::Wedge)->id());
}

}  // namespace
