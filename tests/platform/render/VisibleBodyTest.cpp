/*
 * Checks that a visible mesh added for a collider covers the same space as the collider, and that
 * a renderer's mesh and material can be set from text. The body tests build an object with a
 * collider, call AddVisibleBody and compare world bounds worked out by hand. The last test goes
 * through the type's field table instead and reads the results back from the renderer.
 */
#include "RenderTestSupport.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/FramePlan.h"
#include "platform/render/VisibleBody.h"
#include "platform/services/Log.h"

using namespace engine;
using rendertest::RenderTest;

namespace {

using VisibleBodyTest = RenderTest;

// World-space bounds of what is drawn for the object.
Bounds DrawnBounds(const MeshRenderer& renderer) {
    // Uses the renderer's own matrix, so the collider's size and centre count as well as the
    // object's transform.
    return TransformBounds(renderer.mesh->bounds(), renderer.MeshToWorld());
}

void ExpectNear(const Vector3& a, const Vector3& b) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-5f) << "axis " << i;
}

TEST_F(VisibleBodyTest, ABoxColliderGetsABoxOfItsSizeAroundItsCentreAtTheObjectsScale) {
    GameObject* go = GameObject::Create("Crate");
    go->transform().SetLocalPosition({10, 1, 0});
    go->transform().SetLocalScale({2, 1, 1});
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize({1, 2, 3});
    box->SetCenter({0, 0.5f, 0});
    auto paint = std::make_shared<Material>("Wood", Color::red());
    MeshRenderer* renderer = AddVisibleBody(*go, paint);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->mesh, PrimitiveMesh(PrimitiveType::Box));
    EXPECT_EQ(renderer->material, paint);
    const Bounds b = DrawnBounds(*renderer);
    // Size (1, 2, 3) times scale (2, 1, 1) gives 2 × 2 × 3, and the centre is (10, 1 + 0.5, 0). In
    // x that is 10 ± 1, in y 1.5 ± 1 and in z 0 ± 1.5.
    ExpectNear(b.min, {9, 0.5f, -1.5f});
    ExpectNear(b.max, {11, 2.5f, 1.5f});
}

TEST_F(VisibleBodyTest, ASphereColliderGetsARoundSphereOfItsRadiusEvenOnAStretchedObject) {
    GameObject* go = GameObject::Create("Ball");
    go->transform().SetLocalScale({1, 3, 1});
    auto* sphere = go->AddComponent<SphereCollider>();
    sphere->SetRadius(0.5f);
    sphere->SetCenter({1, 0, 0});
    MeshRenderer* renderer = AddVisibleBody(*go, std::make_shared<Material>("Rubber"));
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->mesh, PrimitiveMesh(PrimitiveType::Sphere));
    // The collider's radius follows the largest axis: 0.5 × 3 on every axis, centred at x = 1.
    const Bounds b = DrawnBounds(*renderer);
    ExpectNear(b.min, {-0.5f, -1.5f, -1.5f});
    ExpectNear(b.max, {2.5f, 1.5f, 1.5f});
}

TEST_F(VisibleBodyTest, AnObjectWithoutAColliderIsLoggedAndGetsNothing) {
    LogCapture log;
    GameObject* go = GameObject::Create("Ghost");
    EXPECT_EQ(AddVisibleBody(*go, std::make_shared<Material>("Any")), nullptr);
    // A refusal must not leave a half-made renderer on the object.
    EXPECT_EQ(go->GetComponent<MeshRenderer>(), nullptr);
    EXPECT_EQ(log.Count("AddVisibleBody: Ghost has no box or sphere collider"), 1);
}

TEST_F(VisibleBodyTest, MeshAndMaterialAreSetByNameThroughTheFieldTable) {
    auto library = MaterialLibrary::GetOrCreate("Paint", Color::green());
    EXPECT_EQ(MaterialLibrary::GetOrCreate("Paint", Color::red()), library);  // the first one stays
    GameObject* go = GameObject::Create("Thing");
    auto* renderer = go->AddComponent<MeshRenderer>();
    const TypeInfo& type = renderer->GetType();
    // The setter takes the value as text and its result tells whether the name was known.
    EXPECT_TRUE(type.FindField("mesh")->set(renderer, "Wedge"));
    EXPECT_TRUE(type.FindField("material")->set(renderer, "Paint"));
    EXPECT_EQ(renderer->mesh, PrimitiveMesh(PrimitiveType::Wedge));
    EXPECT_EQ(renderer->material, library);
    EXPECT_EQ(type.FindField("material")->get(renderer), "Paint");
    EXPECT_FALSE(type.FindField("mesh")->set(renderer, "Teapot"));
    EXPECT_FALSE(type.FindField("material")->set(renderer, "Unknown"));
    // The refused "Teapot" has left the earlier mesh in place rather than clearing it.
    EXPECT_EQ(renderer->mesh, PrimitiveMesh(PrimitiveType::Wedge));
    // "None" is an accepted value that clears the material, unlike "Unknown", which is refused.
    EXPECT_TRUE(type.FindField("material")->set(renderer, "None"));
    EXPECT_EQ(renderer->material, nullptr);
}

}  // namespace
