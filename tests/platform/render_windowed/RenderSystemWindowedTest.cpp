/*
 * Draws small scenes through the render system into a hidden window and judges the result by the
 * colours of single pixels. The fixture opens the window before it makes the runtime and camera,
 * and takes everything down in the opposite order. A test places boxes and a light, calls Render,
 * which draws and copies the picture into the shared image, and then reads pixels by picture
 * position or by world point. Each Render replaces that image, so colours needed from an earlier
 * pass must be read before the next one.
 */
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/EngineReset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/window/Window.h"
#include "support/RedPixelPng.h"

using namespace engine;

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

struct Rgb {
    int r, g, b;
    // A plain sum from 0 to 765, enough to compare lit and shadowed spots of the same surface.
    int Brightness() const { return r + g + b; }
};

// A tiny scene in a hidden window, drawn by the render system and read back.
class RenderSystemWindowedTest : public ::testing::Test {
protected:
    // The setup lives here and not in a constructor because the fatal ASSERT macros cannot be used
    // in constructors. If the window fails to open, the test body is skipped, but TearDown still
    // runs and resets pointers that may be null.
    void SetUp() override {
        ResetEngineState(ProcessStart::NewDevice);
        WindowOptions options;
        options.title = "render test";
        options.width = kWidth;
        options.height = kHeight;
        options.hidden = true;
        options.resizable = false;
        std::string error;
        window = Window::Open(options, &error);
        ASSERT_TRUE(window) << error;
        rt = std::make_unique<Runtime>();
        cameraObject = GameObject::Create("Camera");
        camera = cameraObject->AddComponent<Camera>();
        // Blue is used by no box in these scenes, so a strongly blue pixel without red or green
        // means background.
        camera->backgroundColor = Color{0.0f, 0.0f, 1.0f, 1.0f};
        camera->drawSky = false;
    }
    void TearDown() override {
        renderer.reset();  // its GL objects go while the context is current
        rt.reset();
        window.reset();
        ResetEngineState(ProcessStart::NewDevice);
    }

    MeshRenderer* Box(const std::string& name, Vector3 position, Vector3 size, Color color) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetLocalPosition(position);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = PrimitiveMesh(PrimitiveType::Box);
        r->material = std::make_shared<Material>(name, color);
        r->meshSize = size;
        return r;
    }

    // A failed ASSERT here only leaves this helper; the calling test goes on and may read an old
    // or empty image.
    void Render(const RenderQuality& quality) {
        ASSERT_TRUE(renderer->Draw(*rt, kWidth, kHeight, quality)) << renderer->error();
        image = window->ReadPixels();
        ASSERT_EQ(image.width, kWidth);
    }

    Rgb Pixel(int x, int rowFromTop) const {
        // Four bytes per pixel, rows from the top, alpha ignored. The centre (80, 60) starts at
        // byte (60 × 160 + 80) × 4 = 38720. Nothing checks the range, so x and the row must lie
        // inside the picture.
        const std::uint8_t* p = &image.bytes[(static_cast<std::size_t>(rowFromTop) * kWidth + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // Where a world point lands in the picture.
    Rgb PixelAt(const Vector3& world) const {
        // One side is made a float first; dividing the integers 160 and 120 would give an aspect
        // of 1 instead of 1.33.
        const glm::vec4 clip =
            camera->Projection(float(kWidth) / kHeight) * camera->View() * glm::vec4(world, 1.0f);
        // Maps -1..1 to 0..160. The point must be in front of the camera and strictly inside the
        // view: a value of exactly 1 gives column 160, one past the last.
        const float x = (clip.x / clip.w * 0.5f + 0.5f) * kWidth;
        const float y = (clip.y / clip.w * 0.5f + 0.5f) * kHeight;
        // The projected y grows upwards while picture rows count down from the top, hence the
        // flip: y = 0 becomes row 119.
        return Pixel(static_cast<int>(x), kHeight - 1 - static_cast<int>(y));
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<Runtime> rt;
    // Built together with the fixture, before SetUp opens the window, so the constructor of
    // RenderSystem runs here without this window's GL context.
    std::unique_ptr<RenderSystem> renderer = std::make_unique<RenderSystem>();
    GameObject* cameraObject = nullptr;
    Camera* camera = nullptr;
    RgbaImage image;
};

class RedBoxTest : public RenderSystemWindowedTest, public ::testing::WithParamInterface<RenderQuality> {};

TEST_P(RedBoxTest, ARedBoxAheadShowsRedAtTheCentreAndTheClearColourAtTheCorners) {
    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>();  // shining along +z, onto the box's face
    Box("RedBox", {0, 0, 5}, {1, 1, 1}, Color::red());
    Render(GetParam());
    const Rgb centre = Pixel(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.g, 40);
    EXPECT_LT(centre.b, 40);
    for (auto [x, y] : {std::pair{1, 1}, {kWidth - 2, 1}, {1, kHeight - 2}, {kWidth - 2, kHeight - 2}}) {
        const Rgb corner = Pixel(x, y);
        EXPECT_LT(corner.r, 10) << x << "," << y;
        EXPECT_GT(corner.b, 245) << x << "," << y;
    }
    // With shadows on, the box is drawn once more for the shadow, giving 2 calls, yet it still
    // counts as one instance.
    EXPECT_EQ(renderer->stats().drawCalls, GetParam().shadows ? 2 : 1);
    EXPECT_EQ(renderer->stats().instances, 1);
}

// The same picture is expected whatever the quality: shadows on and off, each combined with
// different values of the other settings.
INSTANTIATE_TEST_SUITE_P(Qualities, RedBoxTest,
                         ::testing::Values(RenderQuality{false, 1024, 1.0f, 0},
                                           RenderQuality{true, 512, 1.0f, 0},
                                           RenderQuality{true, 1024, 0.5f, 4},
                                           RenderQuality{false, 1024, 1.0f, 4},
                                           RenderQuality{false, 1024, 1.5f, 0}));

TEST_F(RenderSystemWindowedTest, TheGroundUnderAFloatingBoxIsDarkerThanWhereTheSunReaches) {
    cameraObject->transform().SetLocalPosition({0, 20, 0});
    cameraObject->transform().SetLocalEulerAngles({90, 0, 0});  // straight down, +z at the top
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetLocalEulerAngles({60, 0, 0});  // down and towards +z
    sun->AddComponent<Light>();
    // Centred at y = -0.5 with height 1, so the top surface lies at y = 0, where the pixels below
    // are sampled.
    Box("Ground", {0, -0.5f, 0}, {40, 1, 40}, Color{0.8f, 0.8f, 0.8f, 1.0f});
    Box("Floater", {0, 3, 0}, {1, 1, 1}, Color::red());

    Render({true, 1024, 1.0f, 0});
    // The floater's shadow falls on z ≈ 0.9 .. 2.5 along x = 0.
    const Rgb shadowed = PixelAt({0, 0, 1.7f});
    const Rgb lit = PixelAt({0, 0, -3.0f});
    EXPECT_LT(shadowed.Brightness() + 60, lit.Brightness())
        << "shadowed " << shadowed.Brightness() << ", lit " << lit.Brightness();

    // With shadows off the same spot is as bright as the rest.
    Render({false, 1024, 1.0f, 0});
    // The same two points are compared again, which shows that the difference above came from the
    // shadow and not from the angle or distance.
    EXPECT_NEAR(PixelAt({0, 0, 1.7f}).Brightness(), PixelAt({0, 0, -3.0f}).Brightness(), 6);
}

TEST_F(RenderSystemWindowedTest, ASeeThroughBoxTintsWhatIsBehindItAndHidesBehindWhatIsSolid) {
    GameObject::Create("Sun")->AddComponent<Light>();
    Box("Wall", {0, 0, 8}, {4, 4, 1}, Color::red());
    Box("Glass", {0, 0, 4}, {1, 1, 1}, Color{0.0f, 1.0f, 0.0f, 0.5f});
    Box("Hidden", {1.2f, 0, 12}, {1, 1, 1}, Color{1.0f, 1.0f, 1.0f, 0.9f});
    Render({false, 1024, 1.0f, 0});
    const Rgb centre = Pixel(kWidth / 2, kHeight / 2);
    // An opaque glass box would leave almost no red and an undrawn one almost no green, so both
    // channels have to be clearly present.
    EXPECT_GT(centre.r, 90) << "the wall shows through";
    EXPECT_GT(centre.g, 90) << "tinted by the glass";
    // This is the wall's front face, 8 - 0.5 = 7.5. The glass reaches only x/z = 0.5 / 3.5 = 0.14
    // while this point is at 1.2 / 7.5 = 0.16, so it is read beside the glass, without the tint.
    const Rgb wall = PixelAt({1.2f, 0, 7.5f});
    EXPECT_GT(wall.r, 200);
    EXPECT_LT(wall.g, 40) << "the pale box behind the wall is not drawn over it";
}

// Fog fades what is far into its colour and leaves what is near as it was, in the same pass.
TEST_F(RenderSystemWindowedTest, FogHidesTheFarBoxInItsColourAndSparesTheNearOne) {
    GameObject::Create("Sun")->AddComponent<Light>();
    Box("Near", {-1.5f, 0, 6}, {1, 1, 1}, Color::red());
    Box("Far", {12, 0, 60}, {8, 8, 1}, Color::red());
    // A floor whose corners lie far off: its near part is near all the same.
    Box("Floor", {0, -1.5f, 0}, {600, 1, 600}, Color{0.8f, 0.8f, 0.8f, 1.0f});
    Render({false, 1024, 1.0f, 0});
    // Taken before fog is switched on, as the baseline for the last check.
    const int callsWithoutFog = renderer->stats().drawCalls;
    EXPECT_GT(PixelAt({12, 0, 59.4f}).r, 200);

    RenderSettings::fog = true;
    RenderSettings::fogColor = Color{0.0f, 1.0f, 0.0f, 1.0f};
    // Near's front face at z = 5.5 lies before the start and Far's at 59.5 beyond the end, so
    // neither box is in the partly fogged range.
    RenderSettings::fogStartDistance = 10.0f;
    RenderSettings::fogEndDistance = 50.0f;
    Render({false, 1024, 1.0f, 0});
    const Rgb far = PixelAt({12, 0, 59.4f});
    EXPECT_LT(far.r, 20) << "past the fog's end only the fog shows";
    EXPECT_GT(far.g, 235);
    const Rgb near = PixelAt({-1.5f, 0, 5.4f});
    EXPECT_GT(near.r, 200) << "before the fog's start a surface keeps its colour";
    EXPECT_LT(near.g, 20);
    // The floor's top is at y = -1.5 + 0.5 = -1, only about 4 m from the eye. Fog worked out at
    // the corners, 300 m away on each axis, and blended across would turn this point green.
    const Rgb floor = PixelAt({0, -1.0f, 4});
    EXPECT_GT(floor.r, 50) << "the floor at the eye's feet is not in the fog";
    EXPECT_LT(floor.g, 120);
    // Near the top edge, above the boxes and the floor's horizon, where nothing is drawn.
    const Rgb clear = Pixel(kWidth / 2, 2);
    EXPECT_GT(clear.b, 245) << "the clear colour, with nothing drawn, is no surface in the fog";
    EXPECT_EQ(renderer->stats().drawCalls, callsWithoutFog) << "fog costs no draw of its own";
}

TEST_F(RenderSystemWindowedTest, ATexturedMaterialShowsItsPicture) {
    // The process id keeps test processes running at the same time from sharing one file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("zunk-render-texture-" + std::to_string(::getpid()) + ".png");
    const auto& png = testsupport::RedPixelPng();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    GameObject::Create("Sun")->AddComponent<Light>();
    // A white material, so red at the centre can only come from the picture.
    MeshRenderer* box = Box("Crate", {0, 0, 5}, {1, 1, 1}, Color::white());
    box->material->SetTexturePath(file.string());
    Render({false, 1024, 1.0f, 0});
    const Rgb centre = Pixel(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.g, 40);
    EXPECT_LT(centre.b, 40);
    // A new picture that cannot be read: the old one is not drawn on, the colour shows alone.
    std::filesystem::remove(file);
    // Setting the same path again has to drop the decoded picture and read the file anew; keeping
    // the old one would leave the box red.
    box->material->SetTexturePath(file.string());
    Render({false, 1024, 1.0f, 0});
    // Green tells the cases apart: the red picture keeps it under 40, while the plain white colour
    // brings it high.
    EXPECT_GT(Pixel(kWidth / 2, kHeight / 2).g, 200);
}

}  // namespace
