/*
 * Checks how a canvas attached to a world object is placed, scaled and switched on or off to match
 * what the camera sees. Each test moves the sign, runs one frame so that the placement is worked
 * out anew, and then reads the canvas, its content and its label. Expected sizes come from the
 * projection of a 60° camera onto a view 720 units high, not from the code under test.
 */
#include "RenderTestSupport.h"
#include "platform/render/WorldSpaceCanvas.h"
#include "platform/services/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace engine;
using rendertest::RenderTest;

namespace {

// A sign in the world: a world object holding a canvas whose content is a 100 × 50 panel with a
// label, laid out at 100 canvas units per metre.
class WorldSpaceCanvasTest : public RenderTest {
protected:
    // The base constructor has already made the runtime and camera, so the objects here are
    // created in a live world.
    WorldSpaceCanvasTest() {
        Screen::SetSize(1280, 720);
        sign = GameObject::Create("Sign");
        GameObject* canvasObject = GameObject::Create("SignCanvas", &sign->transform());
        canvasObject->AddComponent<RectTransform>();
        canvas = canvasObject->AddComponent<Canvas>();
        placement = canvasObject->AddComponent<WorldSpaceCanvas>();
        GameObject* panel = GameObject::Create("Panel", &canvasObject->transform());
        content = panel->AddComponent<RectTransform>();
        content->sizeDelta = {100, 50};
        GameObject* labelObject = GameObject::Create("Label", &panel->transform());
        labelRect = labelObject->AddComponent<RectTransform>();
        labelRect->anchoredPosition = {0, 10};
        labelRect->sizeDelta = {80, 20};
        label = labelObject->AddComponent<Text>();
        label->fontSize = 20;
        placement->content = content;
        // Limits this wide keep clamping out of the placement tests; the limits test narrows them
        // itself.
        placement->maxScreenScale = 100.0f;
        placement->minScreenScale = 0.0f;
    }
    // The screen size is global and would otherwise carry over into the next test in the process.
    ~WorldSpaceCanvasTest() override { Screen::ResetForTests(); }

    // Canvas units a metre covers at `depth` in front of the 60° camera, in a 720-unit-high view.
    static float UnitsPerMetreAt(float depth) { return 360.0f / std::tan(glm::radians(30.0f)) / depth; }

    GameObject* sign = nullptr;
    Canvas* canvas = nullptr;
    WorldSpaceCanvas* placement = nullptr;
    RectTransform* content = nullptr;
    RectTransform* labelRect = nullptr;
    Text* label = nullptr;
};

TEST_F(WorldSpaceCanvasTest, TheContentSitsWhereTheCameraSeesTheObjectAtTheSizeItWouldHaveThere) {
    struct Case {
        Vector3 at;
        float scale;
        Vector2 canvasPoint;
    };
    const float half = 360.0f / std::tan(glm::radians(30.0f)) / 20.0f;  // units per metre at 20 m
    const Case cases[] = {
        {{0, 0, 20}, 1.0f, {640, 360}},
        {{0, 0, 40}, 1.0f, {640, 360}},
        {{0, 0, 20}, 3.0f, {640, 360}},
        {{2, 1, 20}, 1.0f, {640 + 2 * half, 360 + half}},  // right of and above the view's centre
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.at) + " x" + std::to_string(c.scale));
        sign->transform().SetLocalPosition(c.at);
        sign->transform().SetLocalScale(Vector3(c.scale));
        rt->RunFrames(1);
        ASSERT_TRUE(placement->onScreen);
        EXPECT_TRUE(canvas->enabled());
        // Dividing by 100 turns units per metre into a scale, as the sign has 100 canvas units to
        // the metre. At 20 m and object scale 1 this gives about 0.312, so the panel is about 31.2
        // units wide.
        const float expected = c.scale * UnitsPerMetreAt(c.at.z) / 100.0f;
        EXPECT_NEAR(placement->screenScale, expected, 1e-3f);
        const Rect shown = content->GetCanvasRect();
        EXPECT_NEAR(shown.center().x, c.canvasPoint.x, 0.5f);
        EXPECT_NEAR(shown.center().y, c.canvasPoint.y, 0.5f);
        EXPECT_NEAR(shown.width, 100.0f * expected, 1e-2f);
        EXPECT_NEAR(labelRect->anchoredPosition.y, 10.0f * expected, 1e-3f) << "the layout inside scales too";
        // Font sizes are whole numbers: 20 × 0.312 = 6.24 becomes 6, and the lower bound of 1
        // keeps a distant label from reaching size 0.
        EXPECT_EQ(label->fontSize, std::max(1, static_cast<int>(std::lround(20.0f * expected))));
    }
}

TEST_F(WorldSpaceCanvasTest, OutOfViewTheCanvasIsSwitchedOffAndComesBackInView) {
    // Behind the camera, far out to the side (the view is only about 20.5 m wide to each side at
    // 20 m), and almost touching the camera.
    for (Vector3 away : {Vector3(0, 0, -20), Vector3(200, 0, 20), Vector3(0, 0, 0.1f)}) {
        SCOPED_TRACE(ToString(away));
        sign->transform().SetLocalPosition(away);
        rt->RunFrames(1);
        EXPECT_FALSE(placement->onScreen);
        EXPECT_FALSE(canvas->enabled());
        sign->transform().SetLocalPosition({0, 0, 20});
        rt->RunFrames(1);
        EXPECT_TRUE(canvas->enabled());
    }
    // The sign is still in view at 20 m here, so only the missing camera can switch the canvas
    // off.
    camera->SetEnabled(false);
    rt->RunFrames(1);
    EXPECT_FALSE(canvas->enabled()) << "no camera draws";
}

TEST_F(WorldSpaceCanvasTest, TheSizeOnScreenStaysWithinItsLimits) {
    placement->minScreenScale = 0.5f;
    placement->maxScreenScale = 2.0f;
    // Unlimited, the scale would be about 0.006 at 1000 m and 6.2 at 1 m, so each depth runs into
    // one limit.
    for (auto [depth, expected] : {std::pair{1000.0f, 0.5f}, std::pair{1.0f, 2.0f}}) {
        sign->transform().SetLocalPosition({0, 0, depth});
        rt->RunFrames(1);
        EXPECT_FLOAT_EQ(placement->screenScale, expected) << depth;
        // The first round leaves the panel 50 wide. Scaling that by 2 would give 100, while
        // scaling the original layout gives the expected 200.
        EXPECT_FLOAT_EQ(content->sizeDelta.x, 100.0f * expected)
            << "from the layout, not from last frame's size";
    }
}

}  // namespace
