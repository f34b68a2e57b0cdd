/*
 * Builds small scenes, plans a frame with PlanFrame and checks the plan as data, without looking
 * at drawn pixels. The plan picks the camera, culls what is out of view and groups the rest into
 * batches, which point by first index and count into one shared list of instances. Opaque,
 * translucent and shadow batches are kept apart because each follows its own grouping or order.
 * Fog and skybox come from the static RenderSettings, which outlive a single plan, so a change to
 * them shows up in the next call.
 */
#include <limits>
#include <set>

#include "RenderTestSupport.h"
#include "platform/render/FramePlan.h"
#include "platform/render/RenderSettings.h"

using namespace engine;
using rendertest::RenderTest;

namespace {

using FramePlanTest = RenderTest;

// One box and whether it should be drawn. The text also becomes part of the test's name, so it has
// to be unique among the cases.
struct CullCase {
    const char* what;
    Vector3 position;
    Vector3 size;
    bool drawn;
};

class FrustumCullTest : public RenderTest, public ::testing::WithParamInterface<CullCase> {};

// The camera at the origin looks along +z with a 60° vertical view, 0.3..1000 m, 16:9.
TEST_P(FrustumCullTest, ABoxIsDrawnExactlyWhenItReachesIntoTheView) {
    const CullCase& c = GetParam();
    auto paint = Paint("Grey", Color{0.5f, 0.5f, 0.5f, 1.0f});
    Draw("Thing", c.position, paint)->meshSize = c.size;
    // The braces fill the quality settings in order: shadows, shadow map size, resolution scale,
    // anti-aliasing. Shadows are off here, so the view alone decides what is planned.
    const FramePlan plan = PlanFrame(*rt, 1280, 720, {false, 1024, 1.0f, 0});
    EXPECT_EQ(plan.opaque.size(), c.drawn ? 1u : 0u) << c.what;
    EXPECT_EQ(plan.culled, c.drawn ? 0 : 1) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrustumCullTest,
    ::testing::Values(CullCase{"ahead", {0, 0, 10}, {1, 1, 1}, true},
                      CullCase{"behind", {0, 0, -10}, {1, 1, 1}, false},
                      CullCase{"past the far plane", {0, 0, 1100}, {1, 1, 1}, false},
                      CullCase{"before the near plane", {0, 0, 0.1f}, {0.1f, 0.1f, 0.1f}, false},
                      CullCase{"far off to the left", {-40, 0, 10}, {1, 1, 1}, false},
                      CullCase{"off to the left but long enough to reach in", {-40, 0, 10}, {75, 1, 1}, true},
                      CullCase{"above the view", {0, 30, 10}, {1, 1, 1}, false},
                      CullCase{"around the camera", {0, 0, 0}, {50, 50, 50}, true}),
    [](const auto& info) {
        std::string name = info.param.what;
        // Test names may not contain blanks, so each character that is not a letter or digit
        // becomes an underscore. The cast is needed because isalnum is undefined for a negative
        // char.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(FramePlanTest, OneDrawCallPerMeshAndMaterialWithEveryInstanceInIt) {
    auto red = Paint("Red", Color::red());
    auto green = Paint("Green", Color::green());
    for (int i = 0; i < 5; ++i) Draw("RedBox" + std::to_string(i), {float(i) - 2, 0, 20}, red);
    for (int i = 0; i < 3; ++i) Draw("GreenBox" + std::to_string(i), {float(i) - 2, 2, 20}, green);
    for (int i = 0; i < 2; ++i)
        Draw("RedBall" + std::to_string(i), {float(i), -2, 20}, red, PrimitiveType::Sphere);
    // This box shares mesh and material with the red ones, so counting it by mistake would not add
    // a batch but raise the total to 11. That is why instances are counted as well as batches.
    Draw("Hidden", {0, 0, 20}, red)->SetEnabled(false);
    auto* inactive = Draw("Inactive", {0, 0, 20}, green);
    inactive->gameObject().SetActive(false);
    Draw("NoMaterial", {0, 0, 20}, nullptr);

    const FramePlan plan = PlanFrame(*rt, 1280, 720, {false, 1024, 1.0f, 0});
    // Five red boxes, three green boxes and two red balls make three pairs of mesh and material
    // and ten instances.
    ASSERT_EQ(plan.opaque.size(), 3u);
    std::set<std::pair<const Mesh*, const Material*>> pairs;
    std::uint32_t next = 0;
    int total = 0;
    for (const DrawBatch& batch : plan.opaque) {
        pairs.insert({batch.mesh, batch.material});
        EXPECT_EQ(batch.first, next);  // the instances lie one batch after another
        next += batch.count;
        total += static_cast<int>(batch.count);
    }
    // Three batches with three different pairs: no pair was split over two batches.
    EXPECT_EQ(pairs.size(), 3u);
    EXPECT_EQ(total, 10);
    EXPECT_EQ(plan.instances.size(), 10u);
    // Batches of one material follow each other, so it is bound once.
    EXPECT_EQ(plan.opaque[0].material, plan.opaque[1].material);
    EXPECT_EQ(plan.DrawCalls(), 3);
}

TEST_F(FramePlanTest, TranslucentOnesComeAfterTheOpaqueFarthestFirst) {
    auto glass = Paint("Glass", Color{0.2f, 0.8f, 0.2f, 0.4f});
    auto solid = Paint("Solid", Color::red());
    // Near and Far share mesh and material but must not be merged into one batch, because Middle
    // lies between them and blending depends on the order from back to front.
    Draw("Near", {0, 0, 5}, glass);
    Draw("Far", {0, 0, 40}, glass);
    Draw("Middle", {0, 0, 15}, glass, PrimitiveType::Sphere);
    Draw("Wall", {0, 0, 60}, solid);

    const FramePlan plan = PlanFrame(*rt, 1280, 720, {false, 1024, 1.0f, 0});
    ASSERT_EQ(plan.opaque.size(), 1u);
    ASSERT_EQ(plan.translucent.size(), 3u);
    // Column 3 of an instance's matrix holds its translation, so this reads the z position of the
    // first instance in each batch.
    const float z0 = plan.instances[plan.translucent[0].first][3].z;
    const float z1 = plan.instances[plan.translucent[1].first][3].z;
    const float z2 = plan.instances[plan.translucent[2].first][3].z;
    EXPECT_EQ(z0, 40.0f);
    EXPECT_EQ(z1, 15.0f);
    EXPECT_EQ(z2, 5.0f);
    EXPECT_EQ(plan.DrawCalls(), 4);
}

TEST_F(FramePlanTest, TheShadowPassDrawsOpaqueCastersByMeshWhenShadowsAreOn) {
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetLocalEulerAngles({50, 30, 0});
    sun->AddComponent<Light>();
    auto red = Paint("Red", Color::red());
    auto green = Paint("Green", Color::green());
    Draw("A", {0, 0, 10}, red);
    Draw("B", {2, 0, 10}, green);
    Draw("Ball", {-2, 0, 10}, red, PrimitiveType::Sphere);
    // Drawn in the view like any other box but left out of the shadow pass.
    Draw("NoShadow", {4, 0, 10}, red)->castShadows = false;
    Draw("Glass", {-4, 0, 10}, Paint("Glass", Color{1, 1, 1, 0.5f}));
    // Behind the camera, so not drawn, but between the sun and the view.
    Draw("BehindCasts", {0, 0, -5}, red);

    const FramePlan lit = PlanFrame(*rt, 1280, 720, {true, 1024, 1.0f, 0});
    EXPECT_TRUE(lit.shadows);
    // Shadows need no material, so the red and green boxes fall into one batch. A, B and
    // BehindCasts share the box mesh and Ball has its own: four casters in two batches. Glass is
    // translucent and does not count.
    ASSERT_EQ(lit.shadowBatches.size(), 2u);  // boxes and the ball
    int casters = 0;
    for (const DrawBatch& batch : lit.shadowBatches) {
        EXPECT_EQ(batch.material, nullptr);
        casters += static_cast<int>(batch.count);
    }
    EXPECT_EQ(casters, 4);
    EXPECT_EQ(lit.opaque.size(), 3u);  // red box ×2, green box, red ball
    // Two shadow batches, three opaque ones and the glass.
    EXPECT_EQ(lit.DrawCalls(), 2 + 3 + 1);

    const FramePlan flat = PlanFrame(*rt, 1280, 720, {false, 1024, 1.0f, 0});
    EXPECT_FALSE(flat.shadows);
    EXPECT_TRUE(flat.shadowBatches.empty());
    // Shadows need both the quality setting and the light's own switch; here the setting is on and
    // the light's switch is off.
    sun->GetComponent<Light>()->shadows = false;
    EXPECT_TRUE(PlanFrame(*rt, 1280, 720, {true, 1024, 1.0f, 0}).shadowBatches.empty());
}

TEST_F(FramePlanTest, TheEnabledCameraWithTheHighestDepthDraws) {
    camera->backgroundColor = Color::red();
    GameObject* second = GameObject::Create("Second");
    auto* other = second->AddComponent<Camera>();
    other->backgroundColor = Color::green();
    other->depth = 1.0f;
    EXPECT_EQ(PlanFrame(*rt, 640, 480, {}).camera, other);
    // A disabled camera drops out of the choice however high its depth is, so the first one takes
    // over again.
    other->SetEnabled(false);
    EXPECT_EQ(PlanFrame(*rt, 640, 480, {}).camera, camera);
    // Deactivating the object counts like disabling the camera. With none left, the plan has a
    // null camera and no draw calls, which callers have to expect.
    cameraObject->SetActive(false);
    const FramePlan none = PlanFrame(*rt, 640, 480, {});
    EXPECT_EQ(none.camera, nullptr);
    EXPECT_EQ(none.DrawCalls(), 0);
}

TEST_F(FramePlanTest, ResolutionScaleAndTheCameraRectSizeTheImage) {
    camera->rectPosition = {0.5f, 0.0f};
    camera->rectSize = {0.5f, 1.0f};
    const FramePlan plan = PlanFrame(*rt, 1280, 720, {false, 1024, 0.5f, 4});
    // The scale applies first: 1280 x 720 at 0.5 gives 640 x 360. The rect is then a share of that
    // image, so it starts at 0.5 * 640 = 320 and is 320 wide.
    EXPECT_EQ(plan.width, 640);
    EXPECT_EQ(plan.height, 360);
    EXPECT_EQ(plan.viewportX, 320);
    EXPECT_EQ(plan.viewportWidth, 320);
    EXPECT_EQ(plan.viewportHeight, 360);
    // A rect reaching past the window is cut at its edge.
    camera->rectSize = {3.0f, 3.0f};
    // The rect still starts halfway, at 50, and asks for 300 pixels; it is cut to the 50 that
    // remain. The height is cut from 300 to 100.
    const FramePlan cut = PlanFrame(*rt, 100, 100, {});
    EXPECT_EQ(cut.viewportX + cut.viewportWidth, 100);
    EXPECT_EQ(cut.viewportHeight, 100);
}

TEST(RenderQualityTest, OutOfRangeValuesAreHeldToWhatTheRendererSupports) {
    // Too large a map size falls to 4096, a negative scale rises to 0.25, and 3 samples go down to
    // 2, not up to 4.
    const RenderQuality q = ClampQuality({true, 100000, -3.0f, 3});
    EXPECT_EQ(q.shadowMapSize, 4096);
    EXPECT_EQ(q.resolutionScale, 0.25f);
    EXPECT_EQ(q.antiAliasing, 2);
    // NaN compares false with both limits, so an ordinary clamp cannot be relied on to catch it;
    // it has to end up as the full scale of 1.
    EXPECT_EQ(ClampQuality({true, 0, std::numeric_limits<float>::quiet_NaN(), 16}).resolutionScale, 1.0f);
    EXPECT_EQ(ClampQuality({true, 0, 1.0f, 16}).antiAliasing, 8);
    EXPECT_EQ(ClampQuality({true, 0, 1.0f, 16}).shadowMapSize, 256);
}

TEST_F(FramePlanTest, TheSkyFollowsTheEyeAndTurnsWithItsRotation) {
    RenderSettings::skybox = Paint("Sky", Color{0.4f, 0.6f, 0.9f, 1.0f});
    camera->drawSky = true;
    cameraObject->transform().SetLocalPosition({5, 1, 2});
    FramePlan plan = PlanFrame(*rt, 100, 100, {});
    ASSERT_NE(plan.sky, nullptr);
    EXPECT_EQ(Vector3(plan.skyMatrix[3]), Vector3(5, 1, 2));
    // Nothing else is in the scene, so the one draw call is the sky itself.
    EXPECT_EQ(plan.DrawCalls(), 1);
    RenderSettings::skybox->SetFloat("_Rotation", 90.0f);
    plan = PlanFrame(*rt, 100, 100, {});
    // +x of the sky turns to -z (a turn of 90° about +y).
    EXPECT_NEAR(glm::normalize(Vector3(plan.skyMatrix[0])).z, -1.0f, 1e-5f);
    camera->drawSky = false;
    EXPECT_EQ(PlanFrame(*rt, 100, 100, {}).sky, nullptr);
}

// The scene's settings come first, then what the plan should hold. The planned distances are not
// looked at when no fog is expected.
struct FogCase {
    const char* what;
    bool on;
    float start, end;
    bool planned;
    float plannedStart, plannedEnd;
};

// The fog the frame is drawn with: the scene's range when it runs forwards, none when it is off
// or its range cannot be drawn.
TEST_F(FramePlanTest, TheFrameTakesTheScenesFogWhenItsRangeCanBeDrawn) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A range has to run forwards to be drawn, so 30 to 30 and 80 to 10 give no fog. A range from
    // -20 to -10 does run forwards: its start is raised to 0 and its end to 0.01, which keeps the
    // length above zero.
    const FogCase cases[] = {
        {"off", false, 10, 80, false, 0, 0},
        {"on", true, 10, 80, true, 10, 80},
        {"starting behind the eye", true, -20, 80, true, 0, 80},
        {"ending where it starts", true, 30, 30, false, 0, 0},
        {"running backwards", true, 80, 10, false, 0, 0},
        {"not a number", true, nan, 80, false, 0, 0},
        {"ending behind the eye", true, -20, -10, true, 0, 0.01f},
    };
    for (const FogCase& c : cases) {
        SCOPED_TRACE(c.what);
        RenderSettings::fog = c.on;
        RenderSettings::fogColor = Color{0.6f, 0.6f, 0.65f, 1.0f};
        RenderSettings::fogStartDistance = c.start;
        RenderSettings::fogEndDistance = c.end;
        const FramePlan plan = PlanFrame(*rt, 100, 100, {});
        EXPECT_EQ(plan.fog, c.planned);
        if (!c.planned) continue;
        EXPECT_FLOAT_EQ(plan.fogStartM, c.plannedStart);
        EXPECT_FLOAT_EQ(plan.fogEndM, c.plannedEnd);
        EXPECT_EQ(plan.fogColor, RenderSettings::fogColor);
    }
    // The settings are static and would carry over into later tests if they were not reset.
    RenderSettings::Reset();
    EXPECT_FALSE(RenderSettings::fog) << "the class-wide reset clears the fog";
}

}  // namespace
